#include "dfe/processed_invoice_key.h"

#include "dfe/error.h"
#include "dfe/namespaces.h"
#include "dfe/xml_document.h"

namespace dfe {

std::string ProcessedInvoiceKey(const xmlNode* nfeProc) {
    const xmlNode* signedPart = ChildElement(nfeProc, kNamespaceNFe, "NFe");
    const xmlNode* content =
        signedPart == nullptr ? nullptr : ChildElement(signedPart, kNamespaceNFe, "infNFe");
    if (content == nullptr) {
        throw AnswerError("falta a NF-e assinada (NFe/infNFe)");
    }
    const std::string id = AttributeOf(content, "Id").value_or("");
    if (!id.starts_with("NFe") || id.size() != 47) {
        throw AnswerError("a NF-e não traz a sua chave de acesso em infNFe/@Id");
    }
    const std::string key = id.substr(3);
    const xmlNode* protocol = ChildElement(nfeProc, kNamespaceNFe, "protNFe");
    const xmlNode* information =
        protocol == nullptr ? nullptr : ChildElement(protocol, kNamespaceNFe, "infProt");
    const std::string authorised =
        information == nullptr ? "" : ChildText(information, kNamespaceNFe, "chNFe").value_or("");
    if (authorised.empty()) {
        throw AnswerError("falta o protocolo de autorização (protNFe/infProt/chNFe)");
    }
    if (authorised != key) {
        throw AnswerError("a chave da NF-e (infNFe/@Id, " + key +
                          ") não é a da sua autorização (protNFe, " + authorised + ")");
    }
    return key;
}

}  // namespace dfe
