#include <chrono>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "catalog/document_facts.h"
#include "files/atomic_file.h"
#include "files/system_error_text.h"
#include "tools/dfe/catalog_commands.h"
#include "tools/dfe/catalog_route.h"
#include "tools/dfe/commands.h"
#include "tools/dfe/document_keeper.h"
#include "tools/dfe/printable.h"

namespace tools {
namespace {

struct Counts {
    std::size_t recorded[4] = {};
    std::size_t known = 0;
    std::size_t foreign = 0;
    std::size_t otherEnvironment = 0;
};

// The company a file came for, when it lies below a folder named after a CNPJ.
std::string CompanyOf(const std::filesystem::path& file) {
    for (const auto& part : file) {
        if (const auto party = dfe::PartyFromNumber(part.string())) {
            return party->number;
        }
    }
    return "";
}

// Records files into the catalogue for every registered company they concern, each copied into
// that company's folders as the synchronisation writes them, so that cleaning the folder they
// came from loses nothing. What is already known is never changed: an import only adds.
class Importer {
public:
    Importer(catalog::Catalog& catalogue, const DfeContext& context)
        : catalogue_(catalogue),
          context_(context),
          now_(std::chrono::duration_cast<std::chrono::seconds>(
                   context.clock.Now().time_since_epoch())
                   .count()) {
        for (catalog::Company& company : catalogue.Companies()) {
            companies_.emplace(company.cnpj, std::move(company));
        }
    }

    // A file, or every .xml file below a folder. False when something could not be read.
    bool Import(const std::filesystem::path& given) {
        std::error_code error;
        if (std::filesystem::is_regular_file(given, error)) {
            return ImportFile(std::filesystem::absolute(given).lexically_normal());
        }
        if (!std::filesystem::is_directory(given, error)) {
            context_.err << "\"" << Printable(given.string())
                         << "\" não existe, ou não é um arquivo nem uma pasta.\n";
            return false;
        }
        bool read = true;
        auto entries = std::filesystem::recursive_directory_iterator(
            given, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && entries != std::filesystem::recursive_directory_iterator();
             entries.increment(error)) {
            std::error_code ignored;
            if (entries->is_regular_file(ignored) && entries->path().extension() == ".xml") {
                read = ImportFile(std::filesystem::absolute(entries->path()).lexically_normal()) &&
                       read;
            }
        }
        if (error) {
            context_.err << "A pasta \"" << Printable(given.string())
                         << "\" não pôde ser lida: " << files::SystemErrorText(error) << "\n";
            return false;
        }
        return read;
    }

    const Counts& counts() const { return counts_; }

private:
    bool ImportFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            Skip(file, "o arquivo não pôde ser lido");
            return false;
        }
        catalog::DocumentFacts facts;
        try {
            facts = catalog::ReadDocumentFacts(text.str());
        } catch (const catalog::NotAnNFeDocument& refused) {
            Skip(file, refused.what());
            ++counts_.foreign;
            return true;
        }
        for (const std::string& company : CompaniesConcerned(facts, file)) {
            const auto registered = companies_.find(company);
            if (registered != companies_.end() && facts.environment &&
                (*facts.environment == 2) != registered->second.homologation) {
                Skip(file, "é um documento de " +
                               std::string(*facts.environment == 2 ? "homologação" : "produção") +
                               " (tpAmb " + std::to_string(*facts.environment) + "), e a empresa " +
                               dfe::PartyFromNumber(company)->Formatted() + " é de " +
                               (registered->second.homologation ? "homologação" : "produção"));
                ++counts_.otherEnvironment;
                continue;
            }
            const std::filesystem::path kept =
                registered == companies_.end()
                    ? file
                    : Copied(file, text.str(), registered->second, facts);
            const catalog::RecordOutcome outcome =
                catalogue_.Record(facts, {company, std::nullopt, kept, now_});
            if (outcome == catalog::RecordOutcome::recorded) {
                ++counts_.recorded[static_cast<int>(facts.kind)];
            } else {
                ++counts_.known;
            }
        }
        return true;
    }

    // The registered companies the document names (issuer, recipient, carrier, autXML), and the
    // company whose folder it lies in; "" alone when none: it is recorded where it lies.
    std::vector<std::string> CompaniesConcerned(const catalog::DocumentFacts& facts,
                                                const std::filesystem::path& file) const {
        std::vector<std::string> concerned;
        for (const auto& [cnpj, company] : companies_) {
            if (!catalog::RoleOf(facts, cnpj).empty()) {
                concerned.push_back(cnpj);
            }
        }
        const std::string folder = CompanyOf(file);
        if (std::find(concerned.begin(), concerned.end(), folder) == concerned.end() &&
            (!folder.empty() || concerned.empty())) {
            concerned.push_back(folder);
        }
        return concerned;
    }

    // The document in the company's folder, under the name the synchronisation gives it; one
    // already there is the same document and stays as it is.
    static std::filesystem::path Copied(const std::filesystem::path& file, const std::string& xml,
                                        const catalog::Company& company,
                                        const catalog::DocumentFacts& facts) {
        const std::filesystem::path folder = CompanyFolder(company.folder, company.cnpj, facts.key);
        const std::filesystem::path target =
            std::filesystem::absolute(folder / catalog::OfficeFileName(facts)).lexically_normal();
        std::error_code error;
        if (target != file && !std::filesystem::exists(target, error)) {
            std::filesystem::create_directories(folder, error);
            files::WriteFileAtomically(target, xml);
        }
        return target;
    }

    void Skip(const std::filesystem::path& file, const std::string& reason) {
        context_.err << "\"" << Printable(file.string())
                     << "\" não foi registrado: " << Printable(reason) << "\n";
    }

    catalog::Catalog& catalogue_;
    const DfeContext& context_;
    std::int64_t now_;
    std::map<std::string, catalog::Company> companies_;
    Counts counts_;
};

}  // namespace

int RunImportCommand(const CatalogArguments& arguments, const DfeContext& context) {
    const std::shared_ptr<catalog::Catalog> catalogue = OpenCatalog(arguments.catalogFile, context);
    Importer importer(*catalogue, context);
    bool failed = false;
    for (const std::string& given : arguments.operands) {
        failed = !importer.Import(given) || failed;
    }
    const Counts& counts = importer.counts();
    using catalog::DocumentKind;
    context.out << "Registrados: " << counts.recorded[static_cast<int>(DocumentKind::invoice)]
                << " NF-e completas, " << counts.recorded[static_cast<int>(DocumentKind::summary)]
                << " resumos, " << counts.recorded[static_cast<int>(DocumentKind::event)]
                << " eventos; já conhecidos: " << counts.known
                << "; não são documentos da NF-e: " << counts.foreign;
    if (counts.otherEnvironment > 0) {
        context.out << "; de outro ambiente: " << counts.otherEnvironment;
    }
    context.out << "\n";
    return failed ? kFailed : kDelivered;
}

}  // namespace tools
