#include <chrono>
#include <ostream>
#include <sstream>

#include "catalog/document_facts.h"
#include "dfe/local_time.h"
#include "dfe/pkcs11_uri.h"
#include "dfe/stop_request.h"
#include "files/stale_temporaries.h"
#include "files/system_error_text.h"
#include "tools/dfe/catalog_commands.h"
#include "tools/dfe/catalog_route.h"
#include "tools/dfe/certificate_validity.h"
#include "tools/dfe/commands.h"
#include "tools/dfe/counted.h"
#include "tools/dfe/given_up.h"
#include "tools/dfe/printable.h"
#include "tools/dfe/route.h"

namespace tools {
namespace {

struct Tally {
    std::size_t documents = 0;
    std::size_t summaries = 0;
    std::size_t cancellations = 0;
    std::size_t pending = 0;
};

// "15 documentos, dos quais 3 resumos e 1 cancelamento; 1 pendente": the summaries and the
// cancellations are among the documents kept, the pending ones are not.
std::string Counts(const Tally& tally) {
    std::string text = tally.documents == 0 ? std::string("nenhum documento")
                                            : Counted(tally.documents, " documento", " documentos");
    if (tally.documents == 1 && tally.summaries + tally.cancellations == 1) {
        text += tally.summaries == 1 ? ", um resumo" : ", um cancelamento";
    } else if (tally.summaries + tally.cancellations > 0) {
        text += ", dos quais ";
        text += tally.summaries > 0 ? Counted(tally.summaries, " resumo", " resumos") : "";
        text += tally.summaries > 0 && tally.cancellations > 0 ? " e " : "";
        text += tally.cancellations > 0
                    ? Counted(tally.cancellations, " cancelamento", " cancelamentos")
                    : "";
    }
    return text +
           (tally.pending > 0 ? "; " + Counted(tally.pending, " pendente", " pendentes") : "");
}

void Add(Tally& total, const Tally& tally) {
    total.documents += tally.documents;
    total.summaries += tally.summaries;
    total.cancellations += tally.cancellations;
    total.pending += tally.pending;
}

// The tokens that refused a PIN in this run, by the addresses that named them. Each wrong PIN
// costs one of a token's few tries, and the companies on one token share its PIN: a refused
// PIN is presented to that token no more in the run.
class RefusedTokens {
public:
    void Add(const std::string& certificate) {
        refused_.push_back(dfe::ParsePkcs11Uri(certificate));
    }
    // The refused token that certificate may be on, by its label (or its address when that
    // gives none); nullopt when none.
    std::optional<std::string> Holding(const std::string& certificate) const {
        if (refused_.empty() || !dfe::IsPkcs11Uri(certificate)) {
            return std::nullopt;
        }
        const dfe::Pkcs11Uri wanted = dfe::ParsePkcs11Uri(certificate);
        for (const dfe::Pkcs11Uri& refused : refused_) {
            if (dfe::MayNameSameToken(refused, wanted)) {
                return refused.token.value_or(refused.Text());
            }
        }
        return std::nullopt;
    }

private:
    std::vector<dfe::Pkcs11Uri> refused_;
};

// Asks the service for the company's new documents, counting in tally what was kept, also when
// the run fails half-way; says on one line what came and when it may be asked again, and
// returns the exit status of the company. What goes wrong with a document is said in notes, for
// after that line.
int SynchroniseCompany(const catalog::Company& company, const CatalogArguments& arguments,
                       Tally& tally, RefusedTokens& refused, std::ostream& notes,
                       const DfeContext& context) {
    const std::string name = dfe::PartyFromNumber(company.cnpj)->Formatted();
    WarnOfExpiry(company, context);
    context.out << name << ": " << std::flush;
    try {
        if (const std::optional<std::string> token =
                refused.Holding(company.certificate.string())) {
            context.out << Counts(tally) << "; falhou: o token \"" << Printable(*token)
                        << "\" recusou o PIN nesta execução, e ele não é apresentado de novo "
                           "(cada erro gasta uma das poucas tentativas do token). Confira o PIN "
                           "antes da próxima sincronização.\n";
            return kFailed;
        }
        DfeArguments run;
        run.command = DfeArguments::Command::newDocuments;
        run.company = company.cnpj;
        run.catalogFile = arguments.catalogFile;
        run.authorities = arguments.authorities;
        run.unattended = true;
        UseCompany(run, context);
        Route route = OpenRoute(run, context);
        const auto keep = [&](const dfe::ReceivedDocument& document) {
            route.keeper->Keep(document);
            ++tally.documents;
            tally.summaries += document.kind == dfe::DocumentKind::invoiceSummary ? 1 : 0;
            tally.cancellations += document.eventType == catalog::kCancellationEvent ? 1 : 0;
        };
        // A document that cannot be kept does not hold the others back: it is kept as it came
        // and stays pending, asked again at the next synchronisation.
        const auto failed = [&](const dfe::DocZip& zip, const std::string& reason) {
            route.keeper->KeepPending(zip);
            ++tally.pending;
            notes << company.cnpj << ": NSU " << dfe::NsuText(zip.nsu) << ": " << Printable(reason)
                  << "\n";
        };
        dfe::NewDocumentsOutcome outcome;
        try {
            outcome = route.session->FetchNew(std::nullopt, keep, failed);
        } catch (const dfe::UseLimitReached& limit) {
            context.out << Counts(tally) << "; aguardando: nova consulta a partir de "
                        << dfe::LocalDateTimeText(limit.hold().until) << "\n";
            return kToldToWait;
        }
        TellGivenUp(outcome, notes, company.cnpj + ": ");
        if (outcome.hold) {
            context.out << Counts(tally) << "; o serviço respondeu " << outcome.cStat << " "
                        << Printable(outcome.xMotivo) << "; nova consulta a partir de "
                        << dfe::LocalDateTimeText(outcome.hold->until) << "\n";
            return kToldToWait;
        }
        if (outcome.cStat != dfe::kDocumentsFound && outcome.cStat != dfe::kNoDocuments) {
            context.out << Counts(tally) << "; o serviço recusou a consulta: " << outcome.cStat
                        << " " << Printable(outcome.xMotivo) << "\n";
            return kFailed;
        }
        OpenCatalog(arguments.catalogFile, context)
            ->MarkSynchronised(company.cnpj, std::chrono::duration_cast<std::chrono::seconds>(
                                                 context.clock.Now().time_since_epoch())
                                                 .count());
        context.out << Counts(tally) << "; próxima consulta a partir de "
                    << dfe::LocalDateTimeText(context.clock.Now() + std::chrono::hours(1)) << "\n";
        return tally.pending == 0 ? kDelivered : kFailed;
    } catch (const dfe::Stopped&) {
        context.out << Counts(tally) << "; interrompida\n";
        throw;
    } catch (const PinRefused& failure) {
        refused.Add(company.certificate.string());
        context.out << Counts(tally) << "; falhou: " << Printable(failure.what()) << "\n";
    } catch (const CommandFailure& failure) {
        context.out << Counts(tally) << "; falhou: " << Printable(failure.what()) << "\n";
    } catch (const std::exception& error) {
        // What was written stays recorded; the next run goes on after it.
        context.out << Counts(tally) << "; falhou: " << Printable(files::ExceptionText(error))
                    << "\n";
    }
    return kFailed;
}

}  // namespace

int RunSynchroniseCommand(const CatalogArguments& arguments, const DfeContext& context) {
    const std::shared_ptr<catalog::Catalog> catalogue = OpenCatalog(arguments.catalogFile, context);
    std::vector<catalog::Company> companies;
    if (arguments.operands.empty()) {
        companies = catalogue->Companies();
    }
    for (const std::string& cnpj : arguments.operands) {
        const auto party = TypedParty(cnpj);
        const auto company = party ? catalogue->FindCompany(party->number) : std::nullopt;
        if (!company) {
            throw CommandFailure(kUsage, "A empresa \"" + Printable(cnpj) +
                                             "\" não está cadastrada. Nada foi consultado.");
        }
        companies.push_back(*company);
    }
    if (companies.empty()) {
        throw CommandFailure(kFailed,
                             "Nenhuma empresa cadastrada: vellora-dfe empresas "
                             "adicionar --certificado A1.pfx");
    }
    // Writes cut short by a crash or a kill leave temporaries behind; a day later no writer
    // can still be at them.
    const auto dayAgo =
        std::chrono::file_clock::from_sys(context.clock.Now() - std::chrono::hours(24));
    files::RemoveStaleTemporaries(CatalogFile(arguments.catalogFile, context).parent_path(),
                                  dayAgo);
    for (const catalog::Company& company : companies) {
        files::RemoveStaleTemporaries(company.folder / company.cnpj, dayAgo);
    }
    Tally total;
    RefusedTokens refused;
    bool waited = false;
    bool failed = false;
    const auto sayTotal = [&] {
        context.out << "Total em " << Counted(companies.size(), " empresa", " empresas") << ": "
                    << Counts(total) << "\n";
    };
    for (const catalog::Company& company : companies) {
        Tally tally;
        // Said after the company's line, never in the middle of it.
        std::ostringstream notes;
        const auto sayNotes = [&] { context.err << notes.str() << std::flush; };
        try {
            const int status =
                SynchroniseCompany(company, arguments, tally, refused, notes, context);
            waited = waited || status == kToldToWait;
            failed = failed || status == kFailed;
        } catch (const dfe::Stopped&) {
            sayNotes();
            Add(total, tally);
            sayTotal();
            throw;
        }
        context.out << std::flush;
        sayNotes();
        Add(total, tally);
    }
    sayTotal();
    return failed ? kFailed : waited ? kToldToWait : kDelivered;
}

}  // namespace tools
