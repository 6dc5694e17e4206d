#include "catalog/schema.h"

#include <array>

namespace catalog {
namespace {

constexpr std::array<std::string_view, 2> kSteps = {
    R"(
CREATE TABLE companies(
    cnpj TEXT PRIMARY KEY,
    holder TEXT NOT NULL,
    certificate TEXT NOT NULL,
    homologation INTEGER NOT NULL,
    folder TEXT NOT NULL,
    password_file TEXT,
    valid_until INTEGER NOT NULL,
    added INTEGER NOT NULL,
    last_synchronised INTEGER);
CREATE TABLE documents(
    id INTEGER PRIMARY KEY,
    key TEXT,
    kind TEXT NOT NULL CHECK (kind IN ('nfe', 'resumo', 'evento', 'outro')),
    nsu INTEGER,
    company TEXT NOT NULL,
    issuer TEXT,
    issuer_name TEXT,
    issued TEXT,
    value_cents INTEGER,
    operation INTEGER,
    situation TEXT CHECK (situation IN ('autorizada', 'cancelada', 'denegada')),
    manifestation TEXT,
    file TEXT NOT NULL UNIQUE,
    received INTEGER NOT NULL);
CREATE UNIQUE INDEX documents_invoice ON documents(key) WHERE kind IN ('nfe', 'resumo');
-- In the listing's order, with the columns its filters test, so that a listing reads the rows
-- it shows and little else.
CREATE INDEX documents_listing ON documents(issued, key, company, situation, kind, issuer_name,
    issuer) WHERE kind IN ('nfe', 'resumo');
CREATE TABLE events(
    id INTEGER PRIMARY KEY,
    document INTEGER NOT NULL REFERENCES documents(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    type TEXT NOT NULL,
    sequence INTEGER NOT NULL,
    protocol TEXT,
    moment TEXT,
    file TEXT NOT NULL,
    UNIQUE (key, type, sequence));
)",
    // A document belongs to every company it concerns (recipient, carrier, named in autXML,
    // issuer): one invoice row per company and key, one event file per company, while the
    // events themselves, and so the invoice's situation and manifestation, stay shared.
    R"(
ALTER TABLE documents ADD COLUMN role TEXT;
ALTER TABLE documents ADD COLUMN event TEXT;
CREATE INDEX events_document ON events(document);
UPDATE documents SET event = (SELECT type || '-' || sequence FROM events
    WHERE events.document = documents.id) WHERE kind = 'evento';
DROP INDEX documents_invoice;
CREATE UNIQUE INDEX documents_invoice ON documents(key, company) WHERE kind IN ('nfe', 'resumo');
CREATE UNIQUE INDEX documents_event ON documents(key, company, event) WHERE kind = 'evento';
)",
};

}  // namespace

std::span<const std::string_view> SchemaSteps() {
    return kSteps;
}

}  // namespace catalog
