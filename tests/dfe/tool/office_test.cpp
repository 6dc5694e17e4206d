// An office's day against the sample distribution service: companies added, synchronised,
// and their invoices found again, with the catalogue in a temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "catalog/catalog.h"
#include "nfe/access_key.h"
#include "sample/dfe/distributed_invoices.h"
#include "sample/dfe/distribution_fault.h"
#include "tests/catalog/support/xlsx_sheet.h"
#include "tests/dfe/support/fake_clock.h"
#include "tests/dfe/support/served_distribution.h"
#include "tests/dfe/support/test_certificates.h"
#include "tests/dfe/support/test_token.h"
#include "tests/support/file_contents.h"
#include "tests/support/temporary_directory.h"
#include "tools/dfe/dfe_command.h"
#include "tools/dfe/secret_store.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::SharedTestCertificates;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class OfficeTest : public ::testing::Test {
protected:
    OfficeTest() {
        variables_["XDG_DATA_HOME"] = (folder_ / "data").string();
        variables_["HOME"] = folder_.path().string();
        served_ = std::make_unique<test_support::ServedDistribution>(sample::ServiceSettings{});
        variables_["VELLORA_DFE_URL"] = served_->Url();
        std::ofstream(PasswordFile()) << SharedTestCertificates().password << "\n";
        fs::permissions(PasswordFile(), fs::perms::owner_read | fs::perms::owner_write);
    }

    // together: both outputs into one, as a terminal shows them (the outcome's out).
    Outcome Run(const std::vector<std::string>& arguments, bool together = false) {
        std::ostringstream out;
        std::ostringstream err;
        DfeContext context{out,
                           together ? out : err,
                           [this](const char* name) -> const char* {
                               const auto found = variables_.find(name);
                               return found == variables_.end() ? nullptr : found->second.c_str();
                           },
                           clock_,
                           [this](const std::string&) -> std::optional<dfe::Secret> {
                               if (!typed_) {
                                   return std::nullopt;
                               }
                               return dfe::Secret(*typed_);
                           },
                           1s,
                           20s};
        context.secrets = secrets_;
        const int status = RunDfeCommand(arguments, context);
        return {status, out.str(), err.str()};
    }

    Outcome Add(const fs::path& certificate, const fs::path& passwordFile) {
        return Run({"empresas", "adicionar", "--certificado", certificate.string(), "--pasta",
                    Notes().string(), "--senha-arquivo", passwordFile.string()});
    }

    fs::path Notes() const { return folder_ / "notas"; }
    fs::path PasswordFile() const { return folder_ / "senha"; }
    std::string Authority() const { return SharedTestCertificates().files.authority.string(); }

    test_support::TemporaryDirectory folder_;
    const test_support::TestCertificates& certificates_ = SharedTestCertificates();
    test_support::FakeClock clock_{std::chrono::system_clock::now()};
    std::map<std::string, std::string> variables_;
    std::unique_ptr<test_support::ServedDistribution> served_;
    std::optional<std::string> typed_;  // what a person types when asked for the password
    SecretStore* secrets_ = nullptr;
};

// The session's secret store, in memory; one that refuses everything when closed.
class FakeSecretStore : public SecretStore {
public:
    std::optional<dfe::Secret> Read(const std::string& certificate) override {
        const auto found = kept.find(certificate);
        if (found == kept.end()) {
            return std::nullopt;
        }
        return dfe::Secret(found->second);
    }
    bool Save(const std::string& certificate, const dfe::Secret& password) override {
        if (closed) {
            return false;
        }
        kept[certificate] = std::string(password.view());
        return true;
    }
    void Remove(const std::string& certificate) override { kept.erase(certificate); }

    std::map<std::string, std::string> kept;
    bool closed = false;
};

TEST_F(OfficeTest, CompaniesSynchroniseAndTheirInvoicesAreFoundAgain) {
    const Outcome recipient = Add(certificates_.files.a1, PasswordFile());
    ASSERT_EQ(recipient.status, 0) << recipient.err;
    const Outcome carrier = Add(certificates_.files.alphanumericCarrierA1, PasswordFile());
    ASSERT_EQ(carrier.status, 0) << carrier.err;
    const Outcome companies = Run({"empresas"});
    EXPECT_THAT(companies.out, HasSubstr("44.555.666/0001-81"));
    EXPECT_THAT(companies.out, HasSubstr("K7.M2Q.X9L/0001-74"));
    EXPECT_THAT(companies.out, HasSubstr("última sincronização: nunca"));

    const Outcome first = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_THAT(first.out, HasSubstr("44.555.666/0001-81: "));
    EXPECT_THAT(first.out, HasSubstr("Total em 2 empresas: 16 documentos, dos quais 3 resumos e 1 "
                                     "cancelamento\n"));
    const Outcome second = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(second.status, 3) << second.out << second.err;
    EXPECT_THAT(second.out, HasSubstr("nova consulta a partir de"));

    // A final manifestation in the company's name lies beside the invoice and is catalogued.
    const std::string summary = sample::kKeysWithoutCiencia[0];
    const Outcome confirmed = Run({"manifestar", "--evento", "confirmacao", "--sim", "--empresa",
                                   "44555666000181", "--ca", Authority(), summary});
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    const std::string file = confirmed.out.substr(0, confirmed.out.rfind('\t'));
    EXPECT_THAT(
        file, StartsWith(summary + "\tregistrado\t135\t" + (Notes() / "44555666000181").string()));
    EXPECT_THAT(file, ::testing::EndsWith("/" + summary + "-210200-01-procEventoNFe.xml"));
    EXPECT_TRUE(fs::exists(file.substr(file.rfind('\t') + 1)));
    EXPECT_THAT(Run({"notas", "--csv"}).out,
                HasSubstr(";\"confirmada\";resumo;\"" + nfe::GroupedKey(summary) + "\";"));

    // Each line shows the key as the other commands take it; the cancelled invoice's value is
    // shown apart from the total. The invoice listed for both companies counts once.
    const Outcome listed = Run({"notas"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr(" série 1  " + summary + "  R$ "));
    EXPECT_THAT(listed.out, HasSubstr("  cancelada  "));
    EXPECT_THAT(listed.out, HasSubstr("\nTotal: 13 notas, R$ 195.469,39 (e 1 cancelada, R$ "
                                      "1.166,24, fora do total)\n"));
    const Outcome cancelled = Run({"notas", "--situacao", "cancelada", "--csv"});
    EXPECT_THAT(cancelled.out, StartsWith("\xEF\xBB\xBF"
                                          "Emissão;Emitente;"));
    EXPECT_THAT(cancelled.out, Not(HasSubstr(";autorizada;")));
    EXPECT_THAT(cancelled.out, HasSubstr(";cancelada;"));
    const Outcome sheet =
        Run({"notas", "--situacao", "cancelada", "--xlsx", (folder_ / "canceladas.xlsx").string()});
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    EXPECT_EQ(sheet.out, "1 nota exportada para " + (folder_ / "canceladas.xlsx").string() + "\n");
    const auto cells = test_support::ReadXlsxSheet(folder_ / "canceladas.xlsx").cells;
    EXPECT_EQ(cells.at("G1").text, "Situação");
    EXPECT_EQ(cells.at("G2").text, "cancelada");
    EXPECT_FALSE(cells.contains("A3"));

    // The files lie by company and month, and a second catalogue finds them all again.
    EXPECT_TRUE(fs::exists(Notes() / "44555666000181"));
    variables_["VELLORA_CATALOGO"] = (folder_ / "outro.sqlite").string();
    std::ofstream(Notes() / "leia-me.xml") << "<nota/>";
    const Outcome imported = Run({"notas", "importar", Notes().string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.out, HasSubstr("não são documentos da NF-e: 1"));
    EXPECT_EQ(Run({"notas"}).out, listed.out);
    const Outcome again = Run({"notas", "importar", Notes().string()});
    EXPECT_THAT(again.out, HasSubstr("Registrados: 0 NF-e completas, 0 resumos, 0 eventos"));

    // An invoice whose authorisation names another, known invoice's key is not filed under it.
    const std::string other = sample::kKeysWithoutCiencia[1];
    const fs::path crafted = folder_ / "importar" / "trocada.xml";
    fs::create_directories(crafted.parent_path());
    std::ofstream(crafted) << "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                              "versao=\"4.00\"><NFe><infNFe Id=\"NFe"
                           << other
                           << "\" versao=\"4.00\"><emit><CNPJ>11222333000181</CNPJ><xNome>OUTRO"
                              "</xNome></emit></infNFe></NFe><protNFe><infProt><chNFe>"
                           << summary << "</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>";
    const Outcome swapped = Run({"notas", "importar", crafted.parent_path().string()});
    EXPECT_THAT(swapped.err, HasSubstr("trocada.xml\" não foi registrado: a chave da NF-e"));
    EXPECT_EQ(Run({"notas"}).out, listed.out);
}

std::string SampleInvoiceXml(const std::string& key) {
    for (const sample::DistributedInvoice& invoice : sample::SampleDistributedInvoices()) {
        if (invoice.key == key) {
            return invoice.xml();
        }
    }
    return "";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// The invoices a listing shows, one a line.
std::size_t Listed(const std::string& listing) {
    std::istringstream lines(listing);
    std::size_t listed = 0;
    for (std::string line; std::getline(lines, line);) {
        listed += line.find(" série ") != std::string::npos ? 1 : 0;
    }
    return listed;
}

// Files an office brings in from elsewhere: each goes to the registered companies it names,
// copied into their folders, and nothing the catalogue knew changes.
TEST_F(OfficeTest, AnImportOnlyAddsAndKeepsItsCopiesInTheCompanysFolders) {
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    ASSERT_EQ(Run({"sincronizar", "--ca", Authority()}).status, 0);
    const std::string company = "44555666000181";
    const Outcome before = Run({"notas", "--empresa", company});
    const std::string summary = sample::kKeysWithoutCiencia[0];
    const std::string later = sample::kKeysWithoutCiencia[1];
    const fs::path erp = folder_ / "erp";
    fs::create_directories(erp);
    // The full invoice of a summary the company has, but for another recipient.
    std::ofstream(erp / "outro.xml")
        << Replaced(SampleInvoiceXml(summary), company, "11222333000181");
    // The full invoice of another summary, as the company received it, and its copy from the
    // test environment.
    std::ofstream(erp / "nota.xml") << SampleInvoiceXml(later);
    std::ofstream(folder_ / "homologacao.xml") << Replaced(
        SampleInvoiceXml(sample::kKeysWithoutCiencia[2]), "<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>");

    const Outcome imported =
        Run({"notas", "importar", erp.string(), (folder_ / "homologacao.xml").string()});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.err, HasSubstr("homologacao.xml\" não foi registrado: é um documento de "
                                        "homologação (tpAmb 2), e a empresa 44.555.666/0001-81 é "
                                        "de produção"));
    EXPECT_THAT(imported.out, HasSubstr("de outro ambiente: 1"));
    fs::remove_all(erp);

    const Outcome after = Run({"notas", "--empresa", company});
    std::istringstream lines(after.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(summary) != std::string::npos) {
            EXPECT_THAT(line, HasSubstr("resumo")) << "another recipient's copy changed it";
        }
        if (line.find(later) != std::string::npos) {
            EXPECT_THAT(line, HasSubstr("completa"));
            const std::string file = line.substr(line.rfind("  ") + 2);
            EXPECT_TRUE(fs::exists(file)) << file;
        }
    }
    const std::size_t listed = Listed(after.out);
    EXPECT_EQ(listed, Listed(before.out));
}

// A certificate that has expired never replaces one that is valid; a valid one replaces the
// company's certificate, and the command says so.
TEST_F(OfficeTest, AnExpiredCertificateDoesNotReplaceAValidOne) {
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    const fs::path catalogFile = folder_ / "data" / "vellora" / "vellora.sqlite";
    const auto renewed = [&](std::chrono::system_clock::time_point until) {
        catalog::Catalog catalogue(catalogFile);
        catalog::Company company = *catalogue.FindCompany("44555666000181");
        company.validUntil =
            std::chrono::duration_cast<std::chrono::seconds>(until.time_since_epoch()).count();
        catalogue.SaveCompany(company);
    };
    // Years later the sample certificate has expired, while the company's registered one is
    // still valid.
    clock_.Advance(24h * 365 * 40);
    renewed(clock_.Now() + 24h * 365);
    const Outcome expired = Add(certificates_.files.a1, PasswordFile());
    EXPECT_EQ(expired.status, 1);
    EXPECT_THAT(expired.err, HasSubstr("O certificado dado venceu em"));
    EXPECT_THAT(expired.err, HasSubstr("Nada foi alterado."));
    EXPECT_EQ(catalog::Catalog(catalogFile).FindCompany("44555666000181")->validUntil,
              std::chrono::duration_cast<std::chrono::seconds>(
                  (clock_.Now() + 24h * 365).time_since_epoch())
                  .count());

    // Once the registered one has expired too, the newest may take its place.
    renewed(clock_.Now() - 24h);
    const Outcome replaced = Add(certificates_.files.a1, PasswordFile());
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_THAT(replaced.out, HasSubstr("atualizada"));
}

// notas refuses what would list nothing without a word: a day that does not exist, a reversed
// period, a company that the catalogue does not know. A removed company's invoices still list.
TEST_F(OfficeTest, NotasRefusesFiltersThatCannotMatchAndSaysWhy) {
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    ASSERT_EQ(Run({"sincronizar", "--ca", Authority()}).status, 0);
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } refused[] = {
        {{"notas", "--empresa", "12.345.678/0001-95"},
         "A empresa 12.345.678/0001-95 não está cadastrada no catálogo"},
        {{"notas", "--csv", "--empresa", "12345678000195"}, "não está cadastrada no catálogo"},
        {{"notas", "--de", "2017-13-01"}, "--de pede uma data que exista"},
        {{"notas", "--ate", "29/02/2023"}, "--ate pede uma data que exista"},
        {{"notas", "--ate", "01/03/2026", "--de", "15/03/2026"}, "o período está invertido"},
    };
    for (const auto& c : refused) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments.back();
        EXPECT_THAT(outcome.err, HasSubstr(c.message)) << c.arguments.back();
        EXPECT_EQ(outcome.out, "") << c.arguments.back();
    }

    // One day, inclusive, typed either way.
    EXPECT_THAT(Run({"notas", "--de", "12/03/2024", "--ate", "2024-03-12"}).out,
                HasSubstr("\nTotal: 1 nota, R$ 1.166,24\n"));

    const Outcome registered = Run({"notas", "--empresa", "44555666000181"});
    ASSERT_EQ(Run({"empresas", "remover", "44555666000181"}).status, 0);
    const Outcome removed = Run({"notas", "--empresa", "44.555.666/0001-81"});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, registered.out);
}

// The warning that the company's certificate is about to expire has a line of its own, before
// the company's line, also where both outputs show together.
TEST_F(OfficeTest, TheExpiryWarningHasALineOfItsOwn) {
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    {
        catalog::Catalog catalogue(folder_ / "data" / "vellora" / "vellora.sqlite");
        catalog::Company company = *catalogue.FindCompany("44555666000181");
        company.validUntil = std::chrono::duration_cast<std::chrono::seconds>(
                                 (clock_.Now() + 24h * 10 + 1h).time_since_epoch())
                                 .count();
        catalogue.SaveCompany(company);
    }
    const Outcome run = Run({"sincronizar", "--ca", Authority()}, true);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out,
                StartsWith("Aviso: o certificado da empresa 44.555.666/0001-81 vence em 10 dias"));
    EXPECT_THAT(run.out, HasSubstr("renove-o.\n44.555.666/0001-81: 15 documentos, dos quais"));
    // Every command for the company warns.
    EXPECT_THAT(Run({"novos", "--empresa", "44555666000181", "--pendentes"}).err,
                HasSubstr("vence em 10 dias"));
}

class BrokenDocumentOfficeTest : public OfficeTest {
protected:
    BrokenDocumentOfficeTest() {
        served_ = std::make_unique<test_support::ServedDistribution>(
            sample::ServiceSettings{.fault = sample::DistributionFault::brokenDocument});
        variables_["VELLORA_DFE_URL"] = served_->Url();
        EXPECT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
        EXPECT_EQ(Add(certificates_.files.alphanumericCarrierA1, PasswordFile()).status, 0);
    }

    // NSU 2 of the recipient's documents is broken: it is kept as it came, here.
    fs::path Kept() const {
        return Notes() / kSampleHolder /
               (std::string(kSampleHolder) + "-NSU-000000000000002.docZip.txt");
    }

    static constexpr const char* kSampleHolder = "44555666000181";
};

// NSUs are numbered per company: in a folder that all companies share, the documents two
// companies could not read would replace each other.
TEST_F(BrokenDocumentOfficeTest, ADocumentThatCannotBeReadIsKeptInItsCompanysFolder) {
    const Outcome run = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(fs::is_regular_file(Kept())) << run.out << run.err;
    EXPECT_FALSE(fs::exists(Notes() / "NSU-000000000000002.docZip.txt"));
    EXPECT_THAT(run.out, HasSubstr("Total em 2 empresas: 15 documentos, dos quais 3 resumos e 1 "
                                   "cancelamento; 1 pendente\n"));
}

TEST_F(BrokenDocumentOfficeTest, TheTotalCountsWhatACompanyKeptBeforeItFailed) {
    // Not even the document as it came can be kept (as on a full disk): the company's run
    // stops after what it kept before.
    fs::create_directories(Kept());
    const Outcome run = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("44.555.666/0001-81: 1 documento; falhou"));
    EXPECT_THAT(run.out, HasSubstr("Total em 2 empresas: 2 documentos\n"));
}

TEST_F(OfficeTest, ThePasswordGoesToTheSecretStoreAndIsFoundThere) {
    FakeSecretStore store;
    secrets_ = &store;
    typed_ = certificates_.password;
    store.closed = true;
    const Outcome refused = Run({"empresas", "adicionar", "--certificado",
                                 certificates_.files.a1.string(), "--pasta", Notes().string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("não guardou a senha"));
    EXPECT_THAT(Run({"empresas"}).err, HasSubstr("Nenhuma empresa cadastrada"));

    store.closed = false;
    const Outcome added = Run({"empresas", "adicionar", "--certificado",
                               certificates_.files.a1.string(), "--pasta", Notes().string()});
    ASSERT_EQ(added.status, 0) << added.err;
    // Under the certificate's absolute path, as the desktop program keeps it.
    ASSERT_EQ(store.kept.size(), 1u);
    EXPECT_EQ(store.kept.begin()->first, fs::absolute(certificates_.files.a1).lexically_normal());

    typed_.reset();
    const std::string key = "35150761024385000111550010000001011102030405";
    const Outcome asked =
        Run({"chave", "--empresa", "44.555.666/0001-81", "--ca", Authority(), key});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out,
              (Notes() / "44555666000181" / "2015-07" / (key + "-procNFe.xml")).string() + "\n");
    EXPECT_THAT(Run({"notas", "--empresa", "44555666000181"}).out, HasSubstr("Total: 1 nota,"));
}

// Whatever the command, a password file that others may read is refused before anything is
// sent, also when it is a registered company's.
TEST_F(OfficeTest, APasswordFileThatOthersMayReadIsRefusedByEveryCommand) {
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    const fs::path openFile = folder_ / "senha-aberta";
    fs::copy_file(PasswordFile(), openFile);
    const std::string open = openFile.string();
    const std::string a1 = certificates_.files.a1.string();
    const std::string key = "35150761024385000111550010000001011102030405";
    const struct {
        fs::perms added;
        std::vector<std::string> arguments;
    } cases[] = {
        {fs::perms::others_read, {"certificado", "--senha-arquivo", open, a1}},
        {fs::perms::group_read, {"chave", "--certificado", a1, "--senha-arquivo", open, key}},
        {fs::perms::others_read, {"novos", "--certificado", a1, "--senha-arquivo", open}},
        {fs::perms::others_read,
         {"ciencia", "--sim", "--certificado", a1, "--senha-arquivo", open, key}},
        {fs::perms::others_read,
         {"manifestar", "--evento", "confirmacao", "--sim", "--certificado", a1, "--senha-arquivo",
          open, key}},
        {fs::perms::others_read,
         {"empresas", "adicionar", "--certificado", a1, "--senha-arquivo", open}},
        {fs::perms::others_read, {"novos", "--empresa", "44555666000181", "--senha-arquivo", open}},
    };
    for (const auto& c : cases) {
        fs::permissions(openFile, fs::perms::owner_read | fs::perms::owner_write | c.added);
        const Outcome refused = Run(c.arguments);
        EXPECT_EQ(refused.status, 2) << c.arguments.front();
        EXPECT_THAT(refused.err, HasSubstr("pode ser lido por outros usuários")) << c.arguments[1];
    }
    // The company's own file, opened to others after it was registered.
    fs::permissions(PasswordFile(), fs::perms::others_read, fs::perm_options::add);
    const Outcome company = Run({"novos", "--empresa", "44555666000181", "--ca", Authority()});
    EXPECT_EQ(company.status, 2);
    EXPECT_THAT(company.err, HasSubstr("chmod 600"));
    EXPECT_THAT(Run({"sincronizar", "--ca", Authority()}).out,
                HasSubstr("pode ser lido por outros usuários"));
    EXPECT_EQ(served_->service().RequestCount(), 0u);
}

// A program that starts vellora-dfe hands the password over through a pipe.
TEST_F(OfficeTest, ThePasswordComesThroughAnInheritedDescriptor) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::string line = SharedTestCertificates().password + "\nnão é a senha\n";
    ASSERT_EQ(::write(pipe[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(pipe[1]);
    const std::string a1 = certificates_.files.a1.string();
    const Outcome shown = Run({"certificado", "--senha-fd", std::to_string(pipe[0]), a1});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("CNPJ: 44.555.666/0001-81"));
    // What follows the first line stays in the pipe for whoever reads next.
    char rest[32] = {};
    EXPECT_GT(::read(pipe[0], rest, sizeof rest - 1), 0);
    EXPECT_THAT(rest, StartsWith("não é a senha"));
    ::close(pipe[0]);

    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } refused[] = {
        {{"certificado", "--senha-fd", std::to_string(pipe[0]), a1}, "não está aberto"},
        {{"certificado", "--senha-fd", "-1", a1}, "pede o número de um descritor"},
        {{"certificado", "--senha-fd", "três", a1}, "pede o número de um descritor"},
        {{"certificado", "--senha-fd", "0", "--senha-arquivo", PasswordFile().string(), a1},
         "não podem ser dados juntos"},
        {{"notas", "--senha-fd", "0"}, "não se aplica ao comando notas"},
        {{"empresas", "remover", "--senha-fd", "0", "44555666000181"},
         "é de empresas adicionar e de sincronizar"},
    };
    for (const auto& c : refused) {
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments[2];
        EXPECT_THAT(outcome.err, HasSubstr(c.message)) << c.arguments[2];
    }
}

// Two companies on one token whose PIN file is wrong: the token is offered the PIN once in the
// run, and no later run offers it again until a person has typed the right one.
TEST_F(OfficeTest, AWrongPinIsPresentedToItsTokenOnceAndThenOnlyByAPerson) {
    const test_support::TestToken& token = test_support::SharedTestToken();
    variables_["VELLORA_PKCS11_MODULE"] = token.module.string();
    const fs::path wrongPin = folder_ / "pin-errado";
    std::ofstream(wrongPin) << "0000\n";
    fs::permissions(wrongPin, fs::perms::owner_read | fs::perms::owner_write);
    {
        catalog::Catalog catalogue(folder_ / "data" / "vellora" / "vellora.sqlite");
        for (const char* cnpj : {"44555666000181", "12ABC34501DE35"}) {
            catalog::Company company;
            company.cnpj = cnpj;
            company.holder = "EMPRESA DO TOKEN";
            company.certificate = token.uri;
            company.folder = Notes();
            company.passwordFile = wrongPin;
            company.validUntil = 4'000'000'000;
            catalogue.SaveCompany(company);
        }
    }
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1)) {
            ++found;
        }
        return found;
    };

    const Outcome first = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(count(first.out, "O PIN do token está incorreto"), 1u) << first.out;
    EXPECT_EQ(count(first.out, "recusou o PIN nesta execução"), 1u) << first.out;

    // The token now says that a wrong PIN came since the last right one.
    const Outcome next = Run({"sincronizar", "--ca", Authority()});
    EXPECT_EQ(next.status, 1);
    EXPECT_EQ(count(next.out, "já foi recusado antes"), 2u) << next.out;
    EXPECT_EQ(count(next.out, "está incorreto"), 0u) << next.out;

    // A person types the right PIN, warned first; then the runs go on with the right file.
    typed_ = token.pin;
    const Outcome typed =
        Run({"novos", "--certificado", token.uri, "-o", Notes().string(), "--ca", Authority()});
    EXPECT_EQ(typed.status, 0) << typed.err;
    EXPECT_THAT(typed.err, HasSubstr("Atenção: um PIN errado já foi dado"));
    std::ofstream(wrongPin) << token.pin << "\n";
    clock_.Advance(2h);
    const Outcome right = Run({"sincronizar", "--ca", Authority(), "44555666000181"});
    EXPECT_EQ(right.status, 0) << right.out;
}

TEST_F(OfficeTest, BadInputsChangeNothing) {
    // Without a secret store and without a password file.
    const Outcome nowhere =
        Run({"empresas", "adicionar", "--certificado", certificates_.files.a1.string()});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_THAT(nowhere.err, HasSubstr("Nada foi cadastrado"));
    EXPECT_THAT(Run({"empresas"}).err, HasSubstr("Nenhuma empresa cadastrada"));

    const Outcome unknown = Run(
        {"chave", "--empresa", "44555666000181", "35150761024385000111550010000001011102030405"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.err, HasSubstr("não está cadastrada"));

    // The carrier's certificate named as the recipient's company.
    ASSERT_EQ(Add(certificates_.files.a1, PasswordFile()).status, 0);
    const Outcome other =
        Run({"novos", "--empresa", "44555666000181", "--certificado",
             certificates_.files.alphanumericCarrierA1.string(), "--ca", Authority()});
    EXPECT_EQ(other.status, 1);
    EXPECT_THAT(other.err, HasSubstr("não da empresa 44.555.666/0001-81"));
    EXPECT_EQ(served_->service().RequestCount(), 0u);

    const fs::path text = folder_ / "texto.sqlite";
    std::ofstream(text) << "não é um banco de dados";
    const Outcome notDatabase = Run({"notas", "--catalogo", text.string()});
    EXPECT_EQ(notDatabase.status, 1);
    EXPECT_THAT(notDatabase.err, HasSubstr("não é um banco de dados SQLite"));
}

}  // namespace
}  // namespace tools
