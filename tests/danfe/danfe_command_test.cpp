#include "tools/danfe/danfe_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "sample/dfe/invoice_documents.h"
#include "tests/danfe/danfe_samples.h"
#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/temporary_directory.h"

namespace tools {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kKey = "35240361024385000111550010000001131171819201";

struct CommandRun {
    int status;
    std::string out, err;
};

CommandRun Danfe(const std::vector<std::string>& arguments) {
    danfe_test::EnsureGui();
    std::ostringstream out, err;
    const int status = RunDanfeCommand(arguments, out, err);
    return {status, out.str(), err.str()};
}

TEST(DanfeCommand, WritesEachInvoiceAndReportsTheFilesItRefuses) {
    const test_support::TemporaryDirectory folder;
    test_support::WriteFile(folder / "nota.xml", danfe_test::Layout400Xml());
    test_support::WriteFile(folder / "resumo.xml",
                            "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
    const auto pdfs = folder / "pdf" / "novos";

    const CommandRun run =
        Danfe({"-o", pdfs.string(), (folder / "resumo.xml").string(),
               (folder / "nota.xml").string(), (folder / "faltando.xml").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, (pdfs / (kKey + ".pdf")).string() + "\n");
    EXPECT_THAT(run.err, HasSubstr("resumo.xml: DANFE não gerado. O arquivo não é uma NF-e "
                                   "autorizada: não é um nfeProc"));
    EXPECT_THAT(run.err, HasSubstr("faltando.xml: DANFE não gerado. O arquivo não pôde ser lido."));
    const std::string pdf = test_support::ReadFile(pdfs / (kKey + ".pdf"));
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_THAT(danfe_test::PdfText(pdf), Not(HasSubstr("CANCELADA")));
}

TEST(DanfeCommand, ACancellationBesideTheInvoiceMarksItsDanfe) {
    const test_support::TemporaryDirectory folder;
    const std::string xml = danfe_test::Layout400Xml();
    test_support::WriteFile(folder / "nota.xml", xml);
    test_support::WriteFile(folder / (kKey + "-110111-01-procEventoNFe.xml"),
                            sample::CancellationEvent(sample::ReadInvoiceFacts(xml)));

    const CommandRun run =
        Danfe({"--output=" + folder.path().string(), (folder / "nota.xml").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(danfe_test::PdfText(test_support::ReadFile(folder / (kKey + ".pdf"))),
                HasSubstr("CANCELADA"));
}

// Two files of one key would make the same KEY.pdf: the second is refused, naming the first,
// whose PDF stays (the second, cancelled by its protocol, would have been drawn "CANCELADA").
TEST(DanfeCommand, ASecondFileOfTheSameKeyIsRefusedRatherThanWrittenOver) {
    const test_support::TemporaryDirectory folder;
    std::string cancelled = danfe_test::Layout400Xml();
    cancelled.replace(cancelled.find("<cStat>100"), 10, "<cStat>101");
    test_support::WriteFile(folder / "nota.xml", danfe_test::Layout400Xml());
    test_support::WriteFile(folder / "copia.xml", cancelled);
    const auto pdf = folder / (kKey + ".pdf");

    const CommandRun run = Danfe({"-o", folder.path().string(), (folder / "nota.xml").string(),
                                  (folder / "copia.xml").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, pdf.string() + "\n");
    EXPECT_THAT(run.err, HasSubstr((folder / "copia.xml").string() +
                                   ": DANFE não gerado. A chave de acesso " + kKey +
                                   " é a mesma de " + (folder / "nota.xml").string()));
    EXPECT_THAT(danfe_test::PdfText(test_support::ReadFile(pdf)), Not(HasSubstr("CANCELADA")));
}

// Standard error carries the program's own messages alone: nothing when every PDF is written,
// even where Qt would note that XDG_RUNTIME_DIR is not set (under cron or ssh), and a refusal
// in Portuguese.
TEST(DanfeProgram, StandardErrorHoldsNothingOfQtsOwn) {
    const test_support::TemporaryDirectory folder;
    test_support::WriteFile(folder / "nota.xml", danfe_test::Layout400Xml());
    const std::string program = std::string("env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM '") +
                                VELLORA_DANFE_PROGRAM + "' -o '" + folder.path().string() + "' '";

    const auto written =
        test_support::RunCommand(program + (folder / "nota.xml").string() + "' 2>&1 >/dev/null");
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.text, "");
    const auto refused = test_support::RunCommand(program + (folder / "faltando.xml").string() +
                                                  "' 2>&1 >/dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.text, (folder / "faltando.xml").string() +
                                ": DANFE não gerado. O arquivo não pôde ser lido.\n");
}

TEST(DanfeCommand, AWrongCommandLineExitsWithTwo) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"-o"}, {"--cor", "a.xml"}, {"-o", "", "a.xml"}}) {
        const CommandRun run = Danfe(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr("Uso: vellora-danfe [-o PASTA] ARQUIVO.xml..."));
    }
    const CommandRun help = Danfe({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("CHAVE.pdf"));
    EXPECT_TRUE(Danfe({"--version"}).out.starts_with("vellora-danfe "));
}

}  // namespace
}  // namespace tools
