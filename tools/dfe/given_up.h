#pragma once

#include <ostream>
#include <string_view>

#include "dfe/distribution_session.h"

namespace tools {

// Tells the person, once, of each NSU that the run gave up as unreadable, each line after
// prefix.
void TellGivenUp(const dfe::NewDocumentsOutcome& outcome, std::ostream& err,
                 std::string_view prefix = {});

}  // namespace tools
