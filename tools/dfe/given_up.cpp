#include "tools/dfe/given_up.h"

#include "dfe/local_time.h"

namespace tools {

void TellGivenUp(const dfe::NewDocumentsOutcome& outcome, std::ostream& err,
                 std::string_view prefix) {
    for (const dfe::NewDocumentsOutcome::GivenUp& nsu : outcome.givenUp) {
        err << prefix << "NSU " << dfe::NsuText(nsu.nsu) << ": o documento continua ilegível "
            << "depois de " << nsu.failedTries << " tentativas desde "
            << dfe::LocalDateTimeText(nsu.since)
            << " e não será mais pedido. O que veio dele ficou guardado como veio, no arquivo "
               "terminado em -NSU-"
            << dfe::NsuText(nsu.nsu)
            << ".docZip.txt; consulte o documento no Portal Nacional da NF-e.\n";
    }
}

}  // namespace tools
