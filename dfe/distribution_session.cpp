#include "dfe/distribution_session.h"

#include <algorithm>

#include "dfe/error.h"
#include "dfe/local_time.h"
#include "dfe/stop_request.h"

namespace dfe {
namespace {

// The service's hour: the hold after the end is reached, and how long a lost answer's NSU
// waits before it is asked again.
constexpr auto kServiceHour = std::chrono::hours(1);
// An NSU whose document stays unreadable is asked no more after this long and this many tries.
constexpr auto kTimeBeforeGivingUp = std::chrono::hours(72);
constexpr int kTriesBeforeGivingUp = 5;

std::string NsuRange(std::uint64_t from, std::uint64_t to) {
    return NsuText(from) + " → " + NsuText(to);
}

}  // namespace

DistributionAnswer DistributionSession::Send(RequestKind kind, DistributionQuery query,
                                             bool& reachedEnd) {
    ThrowIfStopRequested();
    UseLimits& limits = record_.limits();
    const Time sentAt = clock_.Now();
    if (std::optional<Hold> hold = limits.HoldFor(kind, sentAt)) {
        throw UseLimitReached(std::move(*hold));
    }
    const DistNsu* newDocuments = std::get_if<DistNsu>(&query);
    if (newDocuments != nullptr) {
        if (const auto lost = record_.DistNsuInFlight();
            lost && sentAt < lost->sentAt + kServiceHour) {
            throw UseLimitReached(
                {lost->sentAt + kServiceHour,
                 "A resposta à consulta de documentos novos enviada em " +
                     LocalDateTimeText(lost->sentAt) +
                     " não chegou inteira ou não foi guardada. O serviço pode tê-la dado por "
                     "entregue, e repetir o NSU " +
                     NsuText(lost->nsu) +
                     " antes de uma hora faria o serviço bloquear o CNPJ (656): nova consulta a "
                     "partir de " +
                     LocalDateTimeText(lost->sentAt + kServiceHour) + "."});
        }
        record_.SetDistNsuInFlight(newDocuments->lastNsu, sentAt);
    }
    limits.RecordSent(kind, sentAt);
    record_.Save();

    // A request that never reached the service, or that its server turned away with an error
    // page before the service read it, is as if never sent.
    const auto withdraw = [&] {
        limits.WithdrawSent(kind, sentAt);
        record_.ClearDistNsuInFlight();
        record_.Save();
    };
    DistributionAnswer answer;
    try {
        answer = client_.Ask(
            {settings_.environment, settings_.authorState, settings_.party, std::move(query)});
    } catch (const TransportError& error) {
        if (error.kind() == TransportError::Kind::serverNotTrusted ||
            error.kind() == TransportError::Kind::certificateRefused ||
            error.kind() == TransportError::Kind::unreachable) {
            withdraw();
        }
        ThrowIfStopRequested();  // the request was abandoned for it
        throw;
    } catch (const ErrorPage&) {
        withdraw();
        throw;
    }
    reachedEnd = answer.cStat == kNoDocuments ||
                 (answer.cStat == kDocumentsFound &&
                  (!answer.maxNsu || !answer.lastNsu || *answer.lastNsu >= *answer.maxNsu));
    // The answer is in hand but not yet kept: the caller saves it with the cursor it moves, in
    // one write, so that no state holds the answer's hold without its documents.
    record_.ClearDistNsuInFlight();
    limits.RecordAnswer(kind, answer.cStat, reachedEnd, clock_.Now());
    return answer;
}

const ReceivedDocument* FullInvoice(const KeyAnswer& answer) {
    const auto invoice = std::find_if(
        answer.documents.begin(), answer.documents.end(),
        [](const ReceivedDocument& document) { return document.kind == DocumentKind::invoice; });
    return invoice != answer.documents.end() ? &*invoice : nullptr;
}

bool OnlySummary(const KeyAnswer& answer) {
    return FullInvoice(answer) == nullptr &&
           std::any_of(answer.documents.begin(), answer.documents.end(),
                       [](const ReceivedDocument& document) {
                           return document.kind == DocumentKind::invoiceSummary;
                       });
}

KeyAnswer DistributionSession::ConsultKey(std::string_view key) {
    bool reachedEnd = false;
    const DistributionAnswer answer =
        Send(RequestKind::consChNFe, ConsChNFe{std::string(key)}, reachedEnd);
    record_.Save();
    KeyAnswer result{answer.cStat, answer.xMotivo, {}, {}};
    if (answer.cStat == kExcessiveUse) {
        result.hold = record_.limits().HoldFor(RequestKind::consChNFe, clock_.Now());
    }
    if (answer.cStat != kDocumentsFound) {
        return result;
    }
    for (const DocZip& zip : answer.documents) {
        ReceivedDocument document = ReadReceivedDocument(zip);
        if (document.kind != DocumentKind::other && document.key != key) {
            throw AnswerError("O serviço respondeu à chave " + std::string(key) +
                              " com um documento da chave " + document.key + ".");
        }
        result.documents.push_back(std::move(document));
    }
    return result;
}

void DistributionSession::Deliver(const DocZip& zip, const DocumentSink& sink,
                                  const FailureSink& onFailure, NewDocumentsOutcome& outcome) {
    std::string reason;
    try {
        sink(ReadReceivedDocument(zip));
        record_.RemovePending(zip.nsu);
        ++outcome.delivered;
        return;
    } catch (const std::exception& error) {
        reason = error.what();
    }
    record_.CountFailedTry(zip.nsu);
    outcome.failed.push_back(zip.nsu);
    onFailure(zip, reason);
}

NewDocumentsOutcome DistributionSession::FetchNew(std::optional<std::uint64_t> fromNsu,
                                                  const DocumentSink& sink,
                                                  const FailureSink& onFailure,
                                                  const AnswerObserver& onAnswer) {
    NewDocumentsOutcome outcome;
    const std::optional<std::uint64_t> recorded = record_.LastNsu();
    if (fromNsu && recorded && *fromNsu < *recorded) {
        throw Error("O serviço já respondeu até o NSU " + NsuText(*recorded) +
                    " para este CNPJ, e recomeçar de " + NsuText(*fromNsu) +
                    " faria o serviço bloquear as consultas do CNPJ por uma hora (656). Nenhuma "
                    "consulta foi enviada.");
    }
    outcome.lastNsu = fromNsu ? *fromNsu : recorded.value_or(0);
    if (fromNsu) {
        record_.SetLastNsu(*fromNsu);
    }

    try {
        FetchPendingThenNew(sink, onFailure, onAnswer, outcome);
    } catch (...) {
        record_.Save();
        throw;
    }
    record_.Save();
    return outcome;
}

void DistributionSession::GiveUpWhenLongUnreadable(std::uint64_t nsu,
                                                   NewDocumentsOutcome& outcome) {
    const auto pending = record_.Pending(nsu);
    if (pending && pending->failedTries >= kTriesBeforeGivingUp &&
        clock_.Now() - pending->since >= kTimeBeforeGivingUp) {
        record_.GiveUpPending(nsu);
        outcome.givenUp.push_back({nsu, pending->since, pending->failedTries});
    }
}

void DistributionSession::FetchPendingThenNew(const DocumentSink& sink,
                                              const FailureSink& onFailure,
                                              const AnswerObserver& onAnswer,
                                              NewDocumentsOutcome& outcome) {
    for (const std::uint64_t pending : record_.PendingNsus()) {
        bool reachedEnd = false;
        const DistributionAnswer answer = Send(RequestKind::consNsu, ConsNsu{pending}, reachedEnd);
        if (onAnswer) {
            onAnswer(answer);
        }
        outcome.cStat = answer.cStat;
        outcome.xMotivo = answer.xMotivo;
        if (answer.cStat == kExcessiveUse) {
            outcome.hold = record_.limits().HoldFor(RequestKind::consNsu, clock_.Now());
            return;
        }
        if (answer.cStat != kDocumentsFound && answer.cStat != kNoDocuments) {
            break;  // a refusal of the request, not of the document: it stays pending, untried
        }
        bool came = false;
        for (const DocZip& zip : answer.documents) {
            if (zip.nsu == pending) {
                came = true;
                Deliver(zip, sink, onFailure, outcome);
            }
        }
        if (!came) {
            record_.CountFailedTry(pending);
        }
        GiveUpWhenLongUnreadable(pending, outcome);
        record_.Save();
        if (!came) {
            break;  // it stays pending, and the new documents go on
        }
    }

    for (;;) {
        const std::uint64_t asked = outcome.lastNsu;
        bool reachedEnd = false;
        const DistributionAnswer answer =
            Send(RequestKind::distNsu, DistNsu{outcome.lastNsu}, reachedEnd);
        if (onAnswer) {
            onAnswer(answer);
        }
        outcome.afterDistNsu = true;
        outcome.cStat = answer.cStat;
        outcome.xMotivo = answer.xMotivo;
        outcome.maxNsu = answer.maxNsu;
        if (answer.cStat == kExcessiveUse) {
            outcome.hold = record_.limits().HoldFor(RequestKind::distNsu, clock_.Now());
            return;
        }
        if (answer.cStat != kDocumentsFound && answer.cStat != kNoDocuments) {
            return;
        }

        std::vector<const DocZip*> zips;
        for (const DocZip& zip : answer.documents) {
            zips.push_back(&zip);
        }
        std::stable_sort(zips.begin(), zips.end(),
                         [](const DocZip* a, const DocZip* b) { return a->nsu < b->nsu; });
        // The cursor moves to the answer's end before any document is handed on, each of them
        // pending until it is kept, and in the same write as the answer's hold: whatever stops
        // the run now, nothing is lost and the next request never goes back.
        std::uint64_t last = std::max(outcome.lastNsu, answer.lastNsu.value_or(0));
        for (const DocZip* zip : zips) {
            last = std::max(last, zip->nsu);
            record_.AddPending(zip->nsu);
        }
        outcome.lastNsu = last;
        record_.SetLastNsu(last);
        record_.Save();
        // Each document kept is saved as kept, so that a run killed half-way asks again only
        // those it had not; a stop request ends the run after the document in hand.
        for (const DocZip* zip : zips) {
            Deliver(*zip, sink, onFailure, outcome);
            record_.Save();
            ThrowIfStopRequested();
        }
        if (answer.cStat == kNoDocuments || reachedEnd) {
            return;
        }
        // An answer that does not move on would be asked again for ever.
        if (outcome.lastNsu <= asked) {
            throw AnswerError("O serviço não avançou o NSU (" + NsuRange(asked, outcome.lastNsu) +
                              ") antes de chegar ao maior; a consulta foi interrompida.");
        }
    }
}

}  // namespace dfe
