#pragma once

#include <libxml/tree.h>

#include <string>

namespace dfe {

// The access key of an authorised invoice (nfeProc): the Id of its infNFe, which the chNFe of
// its authorisation (protNFe) must repeat. A protocol of another invoice authorises nothing
// here, and reading the key from either alone would file this invoice under another's key.
// Throws AnswerError saying what is missing or which keys differ.
std::string ProcessedInvoiceKey(const xmlNode* nfeProc);

}  // namespace dfe
