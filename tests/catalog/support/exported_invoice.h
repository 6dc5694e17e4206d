#pragma once

#include "catalog/catalog.h"

namespace test_support {

// A cancelled, confirmed invoice whose issuer's name holds quotes, a semicolon and accents, and
// whose key and CNPJ hold letters: what the exports must write back whole.
catalog::ListedInvoice ExportedInvoice();

}  // namespace test_support
