#include "catalog/catalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "catalog/error.h"
#include "catalog/schema.h"
#include "catalog/sqlite.h"
#include "tests/support/file_contents.h"
#include "tests/support/temporary_directory.h"

namespace catalog {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kKey = "35150761024385000111550010000001011102030405";

DocumentFacts Summary(const std::string& key) {
    DocumentFacts facts;
    facts.kind = DocumentKind::summary;
    facts.key = key;
    facts.issuer = "61024385000111";
    facts.issuerName = "ALFA";
    facts.issued = "2015-07-10";
    facts.valueCents = 150000;
    return facts;
}

DocumentFacts Cancellation(const std::string& key) {
    DocumentFacts facts;
    facts.kind = DocumentKind::event;
    facts.key = key;
    facts.eventType = "110111";
    facts.sequence = 1;
    return facts;
}

TEST(CatalogTest, ASummaryThenItsInvoiceAndACancellationMakeOneCancelledDocument) {
    test_support::TemporaryDirectory folder;
    Catalog catalog(folder / "c.sqlite");
    // The cancellation may come before the invoice.
    EXPECT_EQ(catalog.Record(Cancellation(kKey), {"44555666000181", 3, folder / "e.xml", 1}),
              RecordOutcome::recorded);
    EXPECT_EQ(catalog.Record(Summary(kKey), {"44555666000181", 1, folder / "r.xml", 1}),
              RecordOutcome::recorded);
    DocumentFacts full = Summary(kKey);
    full.kind = DocumentKind::invoice;
    EXPECT_EQ(catalog.Record(full, {"44555666000181", 2, folder / "p.xml", 2}),
              RecordOutcome::recorded);
    EXPECT_EQ(catalog.Record(Summary(kKey), {"44555666000181", 1, folder / "r2.xml", 3}),
              RecordOutcome::known);
    const auto invoices = catalog.Invoices({});
    ASSERT_EQ(invoices.size(), 1u);
    EXPECT_TRUE(invoices[0].full);
    EXPECT_EQ(invoices[0].file, folder / "p.xml");
    EXPECT_EQ(invoices[0].situation, Situation::cancelled);
}

// The recipient and the carrier both receive the invoice and its cancellation, in either
// order; each lists it under its own role, and the cancellation told once counts for both.
TEST(CatalogTest, ADocumentBelongsToEveryCompanyItConcerns) {
    constexpr const char* kRecipient = "44555666000181";
    constexpr const char* kCarrier = "K7M2QX9L000174";
    constexpr const char* kOffice = "11222333000181";
    for (const bool recipientFirst : {true, false}) {
        test_support::TemporaryDirectory folder;
        Catalog catalog(folder / "c.sqlite");
        DocumentFacts invoice = Summary(kKey);
        invoice.kind = DocumentKind::invoice;
        invoice.recipient = kRecipient;
        invoice.carrier = kCarrier;
        invoice.authorised = {kOffice};
        std::vector<std::string> companies = {kRecipient, kCarrier, kOffice};
        if (!recipientFirst) {
            std::reverse(companies.begin(), companies.end());
        }
        for (const std::string& company : companies) {
            EXPECT_EQ(catalog.Record(invoice, {company, 1, folder / (company + "-p.xml"), 1}),
                      RecordOutcome::recorded);
            EXPECT_EQ(
                catalog.Record(Cancellation(kKey), {company, 2, folder / (company + "-e.xml"), 1}),
                RecordOutcome::recorded);
            EXPECT_EQ(catalog.Record(invoice, {company, 1, folder / (company + "-p2.xml"), 1}),
                      RecordOutcome::known);
        }
        const std::pair<std::string, std::string> roles[] = {
            {kRecipient, "destinatário"}, {kCarrier, "transportador"}, {kOffice, "autorizado"}};
        for (const auto& [company, role] : roles) {
            DocumentFilter filter;
            filter.company = company;
            const auto listed = catalog.Invoices(filter);
            ASSERT_EQ(listed.size(), 1u) << company;
            EXPECT_EQ(listed[0].role, role);
            EXPECT_EQ(listed[0].file, folder / (company + "-p.xml"));
            EXPECT_EQ(listed[0].situation, Situation::cancelled);
            EXPECT_TRUE(catalog.IsRecorded(folder / (company + "-e.xml")));
        }
        EXPECT_EQ(catalog.Invoices({}).size(), 3u);
        EXPECT_EQ(catalog.Events(kKey).size(), 1u);
    }
}

// A catalogue written before documents were kept per company is brought up to date in place:
// every row stays, and the company that lost a shared invoice can now record it.
TEST(CatalogTest, AnEarlierCatalogueIsMigratedWithNothingLost) {
    test_support::TemporaryDirectory folder;
    const auto file = folder / "v1.sqlite";
    {
        Database database(file);
        database.Execute(SchemaSteps()[0]);
        database.Execute("PRAGMA application_id = " + std::to_string(kApplicationId));
        database.Execute("PRAGMA user_version = 1");
        database.Execute(
            "INSERT INTO documents(id, key, kind, company, issuer, issuer_name, issued, "
            "value_cents, situation, file, received) VALUES (1, '" +
            std::string(kKey) +
            "', 'nfe', '44555666000181', '61024385000111', 'ALFA', '2015-07-10', 150000, "
            "'cancelada', '/n/p.xml', 1), (2, '" +
            std::string(kKey) +
            "', 'evento', '44555666000181', NULL, NULL, NULL, NULL, NULL, '/n/e.xml', 1);"
            "INSERT INTO events(document, key, type, sequence, file) VALUES (2, '" +
            std::string(kKey) + "', '110111', 1, '/n/e.xml')");
    }
    Catalog catalog(file);
    const auto listed = catalog.Invoices({});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].file, "/n/p.xml");
    EXPECT_EQ(catalog.Events(kKey).size(), 1u);
    EXPECT_EQ(catalog.Record(Cancellation(kKey), {"44555666000181", 2, folder / "again.xml", 1}),
              RecordOutcome::known);
    DocumentFacts invoice = Summary(kKey);
    invoice.kind = DocumentKind::invoice;
    EXPECT_EQ(catalog.Record(invoice, {"K7M2QX9L000174", 1, folder / "k.xml", 1}),
              RecordOutcome::recorded);
    DocumentFilter carrier;
    carrier.company = "K7M2QX9L000174";
    ASSERT_EQ(catalog.Invoices(carrier).size(), 1u);
    EXPECT_EQ(catalog.Invoices(carrier)[0].situation, Situation::cancelled);
}

TEST(CatalogTest, FilesThatAreNotItsCatalogueAreRefusedAndLeftAlone) {
    test_support::TemporaryDirectory folder;
    const auto text = folder / "text";
    std::ofstream(text) << "linha";
    EXPECT_THROW(Catalog{text}, CatalogError);
    EXPECT_EQ(test_support::ReadFile(text), "linha");

    const auto newer = folder / "newer.sqlite";
    { Catalog created(newer); }
    sqlite3* database = nullptr;
    sqlite3_open(newer.c_str(), &database);
    sqlite3_exec(database, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    try {
        Catalog refused(newer);
        FAIL();
    } catch (const CatalogError& error) {
        EXPECT_THAT(error.what(), HasSubstr("versão mais nova"));
    }

    const auto foreign = folder / "foreign.sqlite";
    sqlite3_open(foreign.c_str(), &database);
    sqlite3_exec(database, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    EXPECT_THROW(Catalog{foreign}, CatalogError);

    // An emptied catalogue is not silently a new one: its loss must be seen.
    const auto emptied = folder / "emptied.sqlite";
    std::ofstream{emptied};
    for (const Catalog::Access access : {Catalog::Access::readWrite, Catalog::Access::readOnly}) {
        try {
            Catalog refused(emptied, access);
            FAIL();
        } catch (const CatalogError& error) {
            EXPECT_THAT(error.what(), HasSubstr("está vazio (0 bytes)"));
        }
    }
    EXPECT_EQ(std::filesystem::file_size(emptied), 0u);
}

TEST(CatalogTest, FailuresSayWhatHappenedInPortugueseBeforeSqlitesWords) {
    test_support::TemporaryDirectory folder;
    Database database(folder / "full.sqlite");
    database.Execute("CREATE TABLE t(x)");
    database.Execute("PRAGMA max_page_count = 2");
    try {
        database.Execute("INSERT INTO t VALUES (zeroblob(100000))");
        FAIL();
    } catch (const CatalogError& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("o disco está cheio (SQLite: database or disk is full)"));
        EXPECT_THAT(error.what(), Not(HasSubstr("danificado")));
    }
}

TEST(CatalogTest, ACatalogueOpenedToReadIsListedAndNeverWritten) {
    test_support::TemporaryDirectory folder;
    const auto file = folder / "c.sqlite";
    {
        Catalog catalog(file);
        catalog.Record(Summary(kKey), {"44555666000181", 1, folder / "r.xml", 1});
    }
    const std::string before = test_support::ReadFile(file);
    Catalog reader(file, Catalog::Access::readOnly);
    EXPECT_EQ(reader.Invoices({}).size(), 1u);
    try {
        Company company;
        company.cnpj = "44555666000181";
        reader.SaveCompany(company);
        FAIL();
    } catch (const CatalogError& error) {
        EXPECT_THAT(error.what(), HasSubstr("somente leitura"));
    }
    EXPECT_EQ(test_support::ReadFile(file), before);
}

TEST(CatalogTest, TwoProcessesWritingAtOnceLoseNoRow) {
    test_support::TemporaryDirectory folder;
    const auto file = folder / "c.sqlite";
    constexpr int kEach = 300;
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process) {
        const pid_t child = fork();
        if (child == 0) {
            int status = 0;
            try {
                Catalog catalog(file);
                for (int i = 0; i < kEach; ++i) {
                    DocumentFacts other;
                    const std::string name =
                        std::to_string(process) + "-" + std::to_string(i) + ".xml";
                    catalog.Record(other, {"44555666000181", std::nullopt, folder / name, 1});
                }
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Catalog catalog(file);
    for (int process = 0; process < 2; ++process) {
        for (int i = 0; i < kEach; ++i) {
            EXPECT_TRUE(catalog.IsRecorded(
                folder / (std::to_string(process) + "-" + std::to_string(i) + ".xml")));
        }
    }
}

// A synchronisation keeps its connection open while it records, and opens the catalogue again
// on the side (as a run does for each company); meanwhile people list it from other processes.
// Closing a descriptor of the file on the side once dropped the writer's locks, and a reader
// then took the WAL away with every row the writer had committed.
TEST(CatalogTest, ASynchronisationAndEightyReadersAtOnceKeepEveryRow) {
    test_support::TemporaryDirectory folder;
    const auto file = folder / "c.sqlite";
    { Catalog created(file); }
    constexpr int kRows = 2000;
    constexpr int kReaders = 80;
    const pid_t writer = fork();
    if (writer == 0) {
        int status = 0;
        try {
            Catalog catalog(file);
            for (int i = 0; i < kRows; ++i) {
                DocumentFacts other;
                catalog.Record(other,
                               {"44555666000181", i, folder / (std::to_string(i) + ".xml"), 1});
                if (i % 10 == 0) {
                    Catalog beside(file);
                    beside.MarkSynchronised("44555666000181", i);
                }
            }
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    std::vector<pid_t> readers;
    for (int reader = 0; reader < kReaders; ++reader) {
        const pid_t child = fork();
        if (child == 0) {
            int status = 0;
            try {
                Catalog catalog(
                    file, reader % 2 == 0 ? Catalog::Access::readOnly : Catalog::Access::readWrite);
                catalog.Invoices({});
                catalog.Companies();
            } catch (...) {
                status = 1;
            }
            _exit(status);
        }
        readers.push_back(child);
        if (readers.size() == 4) {
            for (const pid_t done : readers) {
                int status = -1;
                waitpid(done, &status, 0);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            readers.clear();
        }
    }
    int status = -1;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Catalog catalog(file);
    int recorded = 0;
    for (int i = 0; i < kRows; ++i) {
        recorded += catalog.IsRecorded(folder / (std::to_string(i) + ".xml")) ? 1 : 0;
    }
    EXPECT_EQ(recorded, kRows);
}

}  // namespace
}  // namespace catalog
