#pragma once

#include <string>

#include "danfe/invoice.h"

namespace danfe {

// What the DANFE shows beyond its invoice's XML.
struct Marks {
    // "CANCELADA" across every sheet, known from outside the XML (an invoice whose own
    // protocol says it was cancelled has it anyway).
    bool cancelled = false;
};

// The portrait A4 DANFE of invoice as a PDF, with its fonts embedded. Needs a
// QGuiApplication (GuiSession). Throws Error.
std::string DanfePdf(const Invoice& invoice, const Marks& marks = {});

}  // namespace danfe
