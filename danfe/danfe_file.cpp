#include "danfe/danfe_file.h"

#include <fstream>
#include <sstream>
#include <string>

#include "danfe/cancellation.h"
#include "danfe/danfe_error.h"
#include "danfe/invoice_reader.h"
#include "files/atomic_file.h"
#include "files/system_error_text.h"
#include "nfe/access_key.h"

namespace danfe {

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Error("O arquivo não pôde ser lido.");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DanfeInput ReadDanfeInput(const std::filesystem::path& xmlFile, bool cancelled) {
    DanfeInput input{ReadInvoice(ReadWhole(xmlFile)), {}};
    // The key names the PDF, so it must be nothing but a valid key.
    if (!nfe::IsWrittenAccessKey(input.invoice.key)) {
        throw Error("A chave de acesso da NF-e não é válida: " + input.invoice.key.substr(0, 60));
    }
    input.marks.cancelled =
        cancelled || CancellationBeside(xmlFile.parent_path().empty() ? "." : xmlFile.parent_path(),
                                        input.invoice.key);
    return input;
}

std::filesystem::path WriteDanfeFile(const DanfeInput& input, const std::filesystem::path& folder) {
    const std::string pdf = DanfePdf(input.invoice, input.marks);
    const std::filesystem::path file = folder / (input.invoice.key + ".pdf");
    try {
        std::filesystem::create_directories(folder);
        files::WriteFileAtomically(file, pdf);
    } catch (const std::exception& error) {
        throw Error("O PDF não pôde ser gravado: " + files::ExceptionText(error));
    }
    return file;
}

std::filesystem::path WriteDanfeFile(const std::filesystem::path& xmlFile,
                                     const std::filesystem::path& folder, bool cancelled) {
    return WriteDanfeFile(ReadDanfeInput(xmlFile, cancelled), folder);
}

}  // namespace danfe
