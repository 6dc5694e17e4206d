#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

enum class DocumentKind { invoice, summary, event, other };
enum class Situation { authorised, cancelled, denied };

// What the catalogue keeps of an NF-e document, read from its XML.
struct DocumentFacts {
    DocumentKind kind = DocumentKind::other;
    std::string root;  // the root element: nfeProc, resNFe, procEventoNFe or resEvento
    std::string key;   // the invoice's access key; empty for other
    std::optional<int> environment;  // tpAmb: 1 produção, 2 homologação; absent in summaries
    // Invoices and summaries.
    std::string issuer;      // CNPJ or CPF, as written
    std::string issuerName;  // xNome
    std::string issued;      // AAAA-MM-DD of dhEmi (or dEmi)
    std::int64_t valueCents = 0;
    std::optional<int> operation;  // tpNF: 0 entrada, 1 saída
    Situation situation = Situation::authorised;
    // The parties an invoice names besides its issuer, CNPJ or CPF as written: each may be a
    // company of the office that receives it.
    std::string recipient;                // dest
    std::string carrier;                  // transp/transporta
    std::vector<std::string> authorised;  // autXML
    // Events.
    std::string eventType;  // tpEvento
    int sequence = 0;
    std::string protocol;  // nProt
    std::string moment;    // dhEvento as written
};

// An XML text that is not one of procNFe (nfeProc), resNFe, procEventoNFe or resEvento.
class NotAnNFeDocument : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the facts of the document; throws NotAnNFeDocument.
DocumentFacts ReadDocumentFacts(std::string_view xml);

// The company's part in the document: "emitente", "destinatário", "transportador" or
// "autorizado" (named in autXML); "" when the document does not say (a summary received).
std::string_view RoleOf(const DocumentFacts& facts, std::string_view company);

// The name the office's folders give the document, as the distribution's documents are
// written: KEY-procNFe.xml, KEY-resNFe.xml, KEY-TYPE-SS-procEventoNFe.xml,
// KEY-TYPE-SS-resEvento.xml.
std::string OfficeFileName(const DocumentFacts& facts);

// The invoice's number and series from its access key.
std::string KeyNumber(std::string_view key);
std::string KeySeries(std::string_view key);

// Event types that change an invoice: its cancellation and the recipient's manifestations.
inline constexpr std::string_view kCancellationEvent = "110111";
// The recipient's manifestation that the event type records, or "" for other events.
std::string_view ManifestationOf(std::string_view eventType);

}  // namespace catalog
