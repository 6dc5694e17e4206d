#include "danfe/invoice_reader.h"

#include <initializer_list>
#include <string>

#include "danfe/danfe_error.h"
#include "dfe/error.h"
#include "dfe/namespaces.h"
#include "dfe/processed_invoice_key.h"
#include "dfe/xml_document.h"
#include "text/character_count.h"
#include "text/thousands.h"

namespace danfe {

namespace {

using dfe::kNamespaceNFe;

constexpr std::string_view kNotAuthorised = "O arquivo não é uma NF-e autorizada";

const xmlNode* Path(const xmlNode* from, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (from == nullptr) {
            return nullptr;
        }
        from = dfe::ChildElement(from, kNamespaceNFe, name);
    }
    return from;
}

// A group of the invoice with its path from infNFe, which names its fields in a refusal.
struct Group {
    const xmlNode* node;
    std::string path;

    Group Child(std::string_view name) const {
        return {Path(node, {name}), path + "/" + std::string(name)};
    }
};

// The largest sizes, in characters, that the NF-e layout gives the fields the DANFE draws
// (the largest of layouts 2.00, 3.10 and 4.00 where they differ). The numbers are the longest
// their patterns write: 13 integer digits and 2 decimals make 16 characters.
constexpr std::size_t kName = 60;   // xNome, the address's texts, xEnder, esp, marca, nVol, nFat
constexpr std::size_t kValue = 16;  // TDec_1302: values; TDec_1104v: qCom; TDec_1203: weights
constexpr std::size_t kUnitValue = 22;  // TDec_1110v: vUnCom
constexpr std::size_t kRate = 8;        // TDec_0302a04: pICMS, pIPI
constexpr std::size_t kDateTime = 25;   // TDateTimeUTC: 2024-03-05T10:15:00-03:00
constexpr std::size_t kStateRegistration = 14;
constexpr std::size_t kState = 2;

// The text of the field name of group, refused when longer than most characters: a text
// longer than the layout allows was not authorised as it stands, and cutting it would change
// what the invoice says.
std::string Text(const Group& group, std::string_view name, std::size_t most) {
    const xmlNode* node = Path(group.node, {name});
    if (node == nullptr) {
        return {};
    }
    std::string text = dfe::TextOf(node);
    const std::size_t characters = text::Utf8CharacterCount(text);
    if (characters > most) {
        throw Error("O campo " + group.path + "/" + std::string(name) + " tem " +
                    text::GroupThousands(std::to_string(characters)) + " caracteres, mais que os " +
                    text::GroupThousands(std::to_string(most)) +
                    " que o leiaute da NF-e admite; o arquivo é recusado para que o texto não "
                    "seja cortado.");
    }
    return text;
}

// The first child element of any name, as the ICMS and IPI groups are named after their
// situation (ICMS00, ICMSSN102, IPITrib…).
Group FirstChildGroup(const Group& parent) {
    if (parent.node != nullptr) {
        for (const xmlNode* child = parent.node->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                return {child, parent.path + "/" + reinterpret_cast<const char*>(child->name)};
            }
        }
    }
    return {nullptr, parent.path};
}

Address ReadAddress(const Group& address) {
    return {Text(address, "xLgr", kName), Text(address, "nro", kName),
            Text(address, "xCpl", kName), Text(address, "xBairro", kName),
            Text(address, "xMun", kName), Text(address, "UF", kState),
            Text(address, "CEP", 8),      Text(address, "fone", 14)};
}

Party ReadParty(const Group& party, std::string_view addressName) {
    Party read;
    read.cnpj = Text(party, "CNPJ", 14);
    read.cpf = Text(party, "CPF", 11);
    if (read.cnpj.empty() && read.cpf.empty()) {
        read.cnpj = Text(party, "idEstrangeiro", 20);
    }
    read.name = Text(party, "xNome", kName);
    read.stateRegistration = Text(party, "IE", kStateRegistration);
    read.substituteStateRegistration = Text(party, "IEST", kStateRegistration);
    read.municipalRegistration = Text(party, "IM", 15);
    read.address = ReadAddress(party.Child(addressName));
    return read;
}

Item ReadItem(const Group& det) {
    const Group product = det.Child("prod");
    Item item;
    item.code = Text(product, "cProd", 60);
    item.description = Text(product, "xProd", 120);
    item.ncm = Text(product, "NCM", 8);
    item.cfop = Text(product, "CFOP", 4);
    item.unit = Text(product, "uCom", 6);
    item.quantity = Text(product, "qCom", kValue);
    item.unitValue = Text(product, "vUnCom", kUnitValue);
    item.total = Text(product, "vProd", kValue);
    item.notes = Text(det, "infAdProd", 500);

    const Group icms = FirstChildGroup(det.Child("imposto").Child("ICMS"));
    const std::string cst = Text(icms, "CST", 2);
    item.cst = Text(icms, "orig", 1) + (cst.empty() ? Text(icms, "CSOSN", 3) : cst);
    item.icmsBase = Text(icms, "vBC", kValue);
    item.icmsValue = Text(icms, "vICMS", kValue);
    item.icmsRate = Text(icms, "pICMS", kRate);

    const Group ipi = det.Child("imposto").Child("IPI").Child("IPITrib");
    item.ipiValue = Text(ipi, "vIPI", kValue);
    item.ipiRate = Text(ipi, "pIPI", kRate);
    return item;
}

Totals ReadTotals(const Group& total) {
    const Group icms = total.Child("ICMSTot");
    const Group issqn = total.Child("ISSQNtot");
    Totals read;
    read.icmsBase = Text(icms, "vBC", kValue);
    read.icms = Text(icms, "vICMS", kValue);
    read.stBase = Text(icms, "vBCST", kValue);
    read.st = Text(icms, "vST", kValue);
    read.products = Text(icms, "vProd", kValue);
    read.freight = Text(icms, "vFrete", kValue);
    read.insurance = Text(icms, "vSeg", kValue);
    read.discount = Text(icms, "vDesc", kValue);
    read.other = Text(icms, "vOutro", kValue);
    read.ipi = Text(icms, "vIPI", kValue);
    read.invoice = Text(icms, "vNF", kValue);
    read.importTax = Text(icms, "vII", kValue);
    read.fcp = Text(icms, "vFCP", kValue);
    read.fcpSt = Text(icms, "vFCPST", kValue);
    read.fcpStRetained = Text(icms, "vFCPSTRet", kValue);
    read.approximateTaxes = Text(icms, "vTotTrib", kValue);
    read.serviceValue = Text(issqn, "vServ", kValue);
    read.issqnBase = Text(issqn, "vBC", kValue);
    read.issqn = Text(issqn, "vISS", kValue);
    return read;
}

Transport ReadTransport(const Group& transp) {
    const Group carrier = transp.Child("transporta");
    const Group vehicle = transp.Child("veicTransp");
    const Group volume = transp.Child("vol");
    Transport read;
    read.freightMode = Text(transp, "modFrete", 1);
    read.carrierDocument = Text(carrier, "CNPJ", 14);
    if (read.carrierDocument.empty()) {
        read.carrierDocument = Text(carrier, "CPF", 11);
    }
    read.carrierName = Text(carrier, "xNome", kName);
    read.carrierStateRegistration = Text(carrier, "IE", kStateRegistration);
    read.carrierAddress = Text(carrier, "xEnder", kName);
    read.carrierCity = Text(carrier, "xMun", kName);
    read.carrierState = Text(carrier, "UF", kState);
    read.vehiclePlate = Text(vehicle, "placa", 7);
    read.vehicleState = Text(vehicle, "UF", kState);
    read.vehicleAntt = Text(vehicle, "RNTC", 20);
    read.volumes = Text(volume, "qVol", 15);
    read.kind = Text(volume, "esp", kName);
    read.brand = Text(volume, "marca", kName);
    read.numbering = Text(volume, "nVol", kName);
    read.grossWeight = Text(volume, "pesoB", kValue);
    read.netWeight = Text(volume, "pesoL", kValue);
    return read;
}

// Why root is not the nfeProc of an invoice: another document, or an nfeProc outside the
// namespace of the NF-e, which the layout requires and which a program may have left out.
std::string WhyNotAnNfeProc(const xmlNode* root) {
    if (root == nullptr ||
        std::string_view(reinterpret_cast<const char*>(root->name)) != "nfeProc") {
        return "não é um nfeProc (a NF-e com o seu protocolo de autorização).";
    }
    const std::string expected = std::string("\"") + kNamespaceNFe + "\"";
    if (root->ns == nullptr || root->ns->href == nullptr) {
        return "o nfeProc está sem o namespace da NF-e; o leiaute exige xmlns=" + expected +
               " no elemento nfeProc.";
    }
    return std::string("o nfeProc está no namespace \"") +
           reinterpret_cast<const char*>(root->ns->href) + "\", e não no da NF-e, " + expected +
           ".";
}

}  // namespace

Invoice ReadInvoice(std::string_view xml) {
    dfe::XmlDocument document = [&] {
        try {
            return dfe::XmlDocument::Parse(xml, "O arquivo");
        } catch (const dfe::Error& error) {
            throw Error(error.what());
        }
    }();
    const xmlNode* root = document.Root();
    if (!dfe::IsElement(root, kNamespaceNFe, "nfeProc")) {
        throw Error(std::string(kNotAuthorised) + ": " + WhyNotAnNfeProc(root));
    }
    const Group infNFe{Path(root, {"NFe", "infNFe"}), "infNFe"};
    const Group infProt{Path(root, {"protNFe", "infProt"}), "protNFe/infProt"};
    if (infNFe.node == nullptr) {
        throw Error(std::string(kNotAuthorised) + ": falta o grupo infNFe.");
    }
    const std::string status = Text(infProt, "cStat", 3);
    // 101 and 151: the invoice was authorised and then cancelled, which its protocol says in
    // place of the authorisation; its DANFE shows it cancelled.
    if (status != "100" && status != "150" && status != "101" && status != "151") {
        throw Error(std::string(kNotAuthorised) +
                    (status.empty() ? ": falta o protocolo de autorização."
                                    : ": o protocolo traz a situação " + status + " " +
                                          Text(infProt, "xMotivo", 255) + "."));
    }
    Invoice invoice;
    invoice.status = status;
    try {
        invoice.key = dfe::ProcessedInvoiceKey(root);
    } catch (const dfe::AnswerError& error) {
        throw Error(std::string(kNotAuthorised) + ": " + error.what() + ".");
    }
    invoice.layout = dfe::AttributeOf(infNFe.node, "versao").value_or("");
    if (invoice.layout != "2.00" && invoice.layout != "3.10" && invoice.layout != "4.00") {
        throw Error("NF-e no leiaute " + invoice.layout +
                    ", que o DANFE não lê (leiautes 2.00, 3.10 e 4.00).");
    }
    if (invoice.key.size() != 44) {
        throw Error(std::string(kNotAuthorised) + ": a chave de acesso não tem 44 caracteres.");
    }
    const bool layout200 = invoice.layout == "2.00";
    const Group ide = infNFe.Child("ide");
    invoice.environment = Text(ide, "tpAmb", 1);
    invoice.operationKind = Text(ide, "tpNF", 1);
    invoice.nature = Text(ide, "natOp", kName);
    invoice.number = Text(ide, "nNF", 9);
    invoice.series = Text(ide, "serie", 3);
    invoice.issued = Text(ide, layout200 ? "dEmi" : "dhEmi", kDateTime);
    invoice.movement = Text(ide, layout200 ? "dSaiEnt" : "dhSaiEnt", kDateTime);
    invoice.movementTime = Text(ide, "hSaiEnt", 8);
    invoice.protocol = Text(infProt, "nProt", 15);
    invoice.authorised = Text(infProt, "dhRecbto", kDateTime);
    invoice.issuer = ReadParty(infNFe.Child("emit"), "enderEmit");
    invoice.recipient = ReadParty(infNFe.Child("dest"), "enderDest");

    const Group billing = infNFe.Child("cobr");
    const Group bill = billing.Child("fat");
    invoice.billNumber = Text(bill, "nFat", kName);
    invoice.billOriginal = Text(bill, "vOrig", kValue);
    invoice.billDiscount = Text(bill, "vDesc", kValue);
    invoice.billNet = Text(bill, "vLiq", kValue);
    if (billing.node != nullptr) {
        std::size_t n = 0;
        for (const xmlNode* node : dfe::ChildElements(billing.node, kNamespaceNFe, "dup")) {
            const Group dup{node, billing.path + "/dup[" + std::to_string(++n) + "]"};
            invoice.instalments.push_back(
                {Text(dup, "nDup", kName), Text(dup, "dVenc", 10), Text(dup, "vDup", kValue)});
        }
    }
    invoice.totals = ReadTotals(infNFe.Child("total"));
    invoice.transport = ReadTransport(infNFe.Child("transp"));
    std::size_t n = 0;
    for (const xmlNode* det : dfe::ChildElements(infNFe.node, kNamespaceNFe, "det")) {
        invoice.items.push_back(ReadItem({det, "infNFe/det[" + std::to_string(++n) + "]"}));
    }
    const Group notes = infNFe.Child("infAdic");
    invoice.taxpayerNotes = Text(notes, "infCpl", 5000);
    invoice.fiscoNotes = Text(notes, "infAdFisco", 2000);
    return invoice;
}

}  // namespace danfe
