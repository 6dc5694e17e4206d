#pragma once

#include <filesystem>

#include "danfe/danfe_pdf.h"
#include "danfe/invoice.h"

namespace danfe {

// An invoice file read for its DANFE, with what marks it.
struct DanfeInput {
    Invoice invoice;
    Marks marks;
};

// Reads the invoice in xmlFile. It counts as cancelled when cancelled says so or when its
// cancellation event lies beside xmlFile. Throws Error, with the reason, for a file that is
// not an authorised NF-e.
DanfeInput ReadDanfeInput(const std::filesystem::path& xmlFile, bool cancelled = false);

// Writes the DANFE of input as KEY.pdf into folder (made when missing; a file of the same name
// is replaced in one step). Returns the path written; throws Error for a PDF that cannot be
// written.
std::filesystem::path WriteDanfeFile(const DanfeInput& input, const std::filesystem::path& folder);

// Both: the DANFE of the invoice in xmlFile written into folder.
std::filesystem::path WriteDanfeFile(const std::filesystem::path& xmlFile,
                                     const std::filesystem::path& folder, bool cancelled = false);

}  // namespace danfe
