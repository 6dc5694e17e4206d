#include "catalog/sqlite.h"

#include <sqlite3.h>

#include <utility>

#include "catalog/error.h"

namespace catalog {
namespace {

constexpr int kBusyTimeoutMs = 30000;

// The Portuguese reason first, SQLite's own words after it for whoever looks deeper.
std::string Explained(sqlite3* database, int code) {
    const std::string library = database != nullptr ? sqlite3_errmsg(database) : "out of memory";
    return ReasonOf(code) + " (SQLite: " + library + ")";
}

[[noreturn]] void Fail(sqlite3* database, std::string_view what) {
    const int code = database != nullptr ? sqlite3_extended_errcode(database) : SQLITE_NOMEM;
    const std::string reason = Explained(database, code);
    throw CatalogError(std::string(what) + ": " + reason, code, reason);
}

// A file: address for SQLite, with the characters that addresses reserve escaped.
std::string FileAddress(const std::filesystem::path& file) {
    std::string address = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr std::string_view kHex = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            address += '%';
            address += kHex[byte >> 4U];
            address += kHex[byte & 0xFU];
        } else {
            address += c;
        }
    }
    return address;
}

}  // namespace

std::string ReasonOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_FULL:
            return "o disco está cheio";
        case SQLITE_READONLY:
            return "o arquivo ou a sua pasta não pode ser gravado (somente leitura)";
        case SQLITE_IOERR:
            return "erro de leitura ou gravação no disco";
        case SQLITE_CORRUPT:
            return "o arquivo está danificado";
        case SQLITE_NOTADB:
            return "o arquivo não é um banco de dados SQLite";
        case SQLITE_CANTOPEN:
            return "o arquivo não pôde ser aberto (a pasta não existe ou não há permissão)";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "não há permissão para usar o arquivo";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "outro programa ocupa o catálogo há mais de 30 segundos";
        case SQLITE_NOMEM:
            return "falta memória";
        case SQLITE_CONSTRAINT:
            return "a gravação contraria uma regra do catálogo";
        default:
            return "erro do banco de dados";
    }
}

Database::Database(const std::filesystem::path& file, OpenMode mode) {
    int status = SQLITE_OK;
    if (mode == OpenMode::readWrite) {
        status = sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
    } else if (mode == OpenMode::readOnly) {
        status = sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READONLY, nullptr);
    } else {
        status = sqlite3_open_v2((FileAddress(file) + "?immutable=1").c_str(), &handle_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (status != SQLITE_OK) {
        const std::string reason = Explained(handle_, status);
        sqlite3_close(handle_);
        throw CatalogError("O catálogo \"" + file.string() + "\" não pôde ser aberto: " + reason,
                           status, reason);
    }
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
}

Database::Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Database::~Database() {
    sqlite3_close(handle_);
}

void Database::Execute(std::string_view sql) {
    char* message = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        Fail(handle_, "Erro no catálogo");
    }
}

bool Database::ReadOnly() const {
    return sqlite3_db_readonly(handle_, "main") == 1;
}

std::int64_t Database::Changes() const {
    return sqlite3_changes64(handle_);
}

Statement::Statement(const Database& database, std::string_view sql)
    : database_(database.handle()) {
    if (sqlite3_prepare_v2(database_, sql.data(), static_cast<int>(sql.size()), &statement_,
                           nullptr) != SQLITE_OK) {
        Fail(database_, "Erro no catálogo");
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(database_, "Erro no catálogo");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        Fail(database_, "Erro no catálogo");
    }
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& text) {
    if (text) {
        return Bind(index, std::string_view(*text));
    }
    sqlite3_bind_null(statement_, index);
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        return Bind(index, *value);
    }
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool Statement::Step() {
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW) {
        return true;
    }
    if (status == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(statement_);
    Fail(database_, "Erro no catálogo");
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!done_) {
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit() {
    database_.Execute("COMMIT");
    done_ = true;
}

}  // namespace catalog
