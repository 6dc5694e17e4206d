// The DANFE of invoices of 1 item (one sheet) and of 990 items, and of one item whose infCpl is
// a single word of 5,000 (the schema's most) and of 10,000 characters, drawn into a PDF in
// memory from their XML already read. After the runs it prints how the times compare with the
// goals: 990 items in under 1 s, one sheet in under 100 ms, the word of 5,000 characters in
// under 100 ms and twice as long in about twice the time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/processor_times.h"
#include "danfe/danfe_pdf.h"
#include "danfe/gui_session.h"
#include "danfe/invoice_reader.h"
#include "sample/invoices/invoice_builders.h"
#include "sample/portal/invoice_content.h"
#include "sample/portal/sample_invoices.h"

namespace {

std::string Name(int items) {
    return "danfe/" + std::to_string(items) + "_items";
}

std::string WordName(std::size_t characters) {
    return "danfe/infCpl_word_" + std::to_string(characters);
}

danfe::Invoice SampleInvoice(int items) {
    sample::SampleInvoice invoice;
    invoice.key = sample::KeyWithCheckDigit("35 1503 61024385000111 55 001 000002000 1 20152000");
    sample::SetInvoiceContent(invoice, [items] { return sample::InvoiceWithItems(items); });
    return danfe::ReadInvoice(invoice.xml());
}

// The notes as one word, so that every line of them is cut inside it.
danfe::Invoice WithLongWord(std::size_t characters) {
    danfe::Invoice invoice = SampleInvoice(1);
    invoice.taxpayerNotes.clear();
    for (std::size_t i = 0; i < characters; ++i) {
        invoice.taxpayerNotes += static_cast<char>('A' + i % 26);
    }
    return invoice;
}

void Draw(benchmark::State& state, const danfe::Invoice* invoice) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = danfe::DanfePdf(*invoice).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["PDF_kB"] = static_cast<double>(bytes) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const danfe::GuiSession session;
    const danfe::Invoice small = SampleInvoice(1);
    const danfe::Invoice large = SampleInvoice(990);
    benchmark::RegisterBenchmark(Name(1).c_str(), Draw, &small)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(Name(990).c_str(), Draw, &large)->Unit(benchmark::kMillisecond);
    const danfe::Invoice word5000 = WithLongWord(5000);
    const danfe::Invoice word10000 = WithLongWord(10000);
    benchmark::RegisterBenchmark(WordName(5000).c_str(), Draw, &word5000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(WordName(10000).c_str(), Draw, &word10000)
        ->Unit(benchmark::kMillisecond);

    ProcessorTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    std::printf("\nComparison with the goals (processor time):\n");
    std::printf("  one sheet (1 item) drawn in %.1f ms (goal: under 100 ms)\n",
                times.Seconds(Name(1)) * 1e3);
    std::printf("  990 items drawn in %.1f ms (goal: under 1000 ms)\n",
                times.Seconds(Name(990)) * 1e3);
    const double word5000Ms = times.Seconds(WordName(5000)) * 1e3;
    const double word10000Ms = times.Seconds(WordName(10000)) * 1e3;
    std::printf("  infCpl of one word of 5,000 characters drawn in %.1f ms (goal: under 100 ms)\n",
                word5000Ms);
    std::printf("  one word of 10,000 characters costs %.2f times one of 5,000 (linear: about 2)\n",
                word10000Ms / word5000Ms);
    benchmark::Shutdown();
    return 0;
}
