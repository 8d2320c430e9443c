// THTMLParser.Parse of a catalogue-like page of 5 MB (nested tables,
// lists, links, comments, scripts), side by side with libxml2's HTML
// parser (htmlReadMemory, the tree freed as ours is), and of 50 MB to see
// that the time grows linearly. Then the hostile catalogues of nested
// links, parsed alone and with the dialog's captions (TMapLinkFinder), to
// see that the captions cost about nothing beside the parse however deep
// the links nest.

#include "BenchRatios.h"
#include "CatalogueLinks.h"
#include "HTMLParser.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

class PageWriter {
public:
    explicit PageWriter(std::size_t size) : FSize(size) {}

    std::string Write()
    {
        FPage = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>Map sets</title>\n"
                "<link rel=\"stylesheet\" href=\"/style.css\">\n</head>\n<body bgcolor=\"#ffffff\">\n";
        // Sections are added until the page reaches FSize, so the last one usually carries it a
        // little past; a 5,000,000 target gives slightly more than 5,000,000 bytes, which is why
        // main prints the real sizes.
        while (FPage.size() < FSize)
            Section();
        FPage += "</body>\n</html>\n";
        return FPage;
    }

private:
    std::uint32_t Next(std::uint32_t range)
    {
        // A linear congruential step, wrapping modulo 2^32 through unsigned overflow; the fixed
        // start of 12345 makes every page of a given size the same bytes on every run.
        FState = FState * 1664525u + 1013904223u;
        // The low bits of such a generator repeat with short periods, so they are shifted away
        // before the modulo; Next(15), for example, gives an index from 0 to 14.
        return (FState >> 8) % range;
    }

    std::string Words(int count)
    {
        static const char* const words[] = {"Europe", "maps", "of", "the", "world", "&amp;", "regions", "with",
                                            "borders", "capitals", "rivers", "Asia", "quiz", "set", "download"};
        std::string text;
        // Words are joined by single spaces with none before the first, and "&amp;" puts an entity
        // into the text.
        for (int i = 0; i < count; ++i)
            text += std::string(i ? " " : "") + words[Next(15)];
        return text;
    }

    void Link()
    {
        const std::uint32_t n = Next(100000);
        // Each link quotes its attributes three ways: href in double quotes, title in single
        // quotes, target unquoted.
        FPage += "<a href=\"http://maps.example/maps/set" + std::to_string(n) + ".zip\" title='Set " + std::to_string(n)
                 + "' target=_top>" + Words(1 + static_cast<int>(Next(4))) + "</a>";
    }

    void Section()
    {
        // Next(5) gives 0 to 4; 0 is a comment, 1 a script, 2 a list, 3 a table, and 4 falls to
        // the default paragraph block, so each kind comes up about a fifth of the time.
        switch (Next(5)) {
        case 0:
            // The page's current size numbers the comment, so no two comments are alike.
            FPage += "<!-- section " + std::to_string(FPage.size()) + ": " + Words(6) + " -->\n";
            break;
        case 1:
            FPage += "<script type=\"text/javascript\">\nvar sets = [" + std::to_string(Next(1000)) + ", "
                     + std::to_string(Next(1000)) + "];\nfunction show(n) { return sets[n] ? 'yes' : 'no'; }\n</script>\n";
            break;
        case 2: {
            FPage += "<ul class=\"sets\">\n";
            const std::uint32_t items = 3 + Next(8);
            for (std::uint32_t i = 0; i < items; ++i) {
                // List items are never closed, so the parser has to end each one when the next
                // begins.
                FPage += "  <li>";
                Link();
                FPage += " " + Words(5) + "\n";
            }
            FPage += "</ul>\n";
            break;
        }
        case 3: {
            FPage += "<table border=0 cellpadding=\"2\" width=\"100%\">\n";
            // Between 2 and 7 rows of three cells each; the middle cell holds a nested table with
            // a flag image and a link.
            const std::uint32_t rows = 2 + Next(6);
            for (std::uint32_t r = 0; r < rows; ++r) {
                FPage += "<tr>";
                for (int c = 0; c < 3; ++c) {
                    FPage += "<td valign=top>";
                    if (c == 1) {
                        FPage += "<table><tr><td><img src=\"/img/flag" + std::to_string(Next(200)) + ".gif\" width=16 height=11 alt=\"\"></td><td>";
                        Link();
                        FPage += "</td></tr></table>";
                    } else {
                        FPage += "<font size=\"-1\">" + Words(3) + "</font>";
                    }
                    FPage += "</td>";
                }
                FPage += "</tr>\n";
            }
            FPage += "</table>\n";
            break;
        }
        default:
            FPage += "<div class=\"note\"><p>" + Words(12) + "<br>\n<b>" + Words(2) + "</b> <i>" + Words(3) + "</i></p></div>\n";
            break;
        }
    }

    std::size_t FSize;
    std::string FPage;
    // Generator state; it changes on every Next call, so the page depends on the order of the
    // calls.
    std::uint32_t FState = 12345;
};

// One parser is reused across iterations, and the callback counts every a tag it reports, summed
// over all parses.
void OurParse(benchmark::State& state, const std::string& page)
{
    THTMLParser parser;
    // The limits are set far above both pages so that the 50 MB page is parsed rather than
    // refused.
    parser.SetLimits({.MaxDocumentBytes = qint64(1) << 30, .MaxDepth = 1000, .MaxNodes = qint64(1) << 32, .MaxTreeBytes = qint64(1) << 40});
    std::size_t links = 0;
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) {
        if (node.Name == "a")
            ++links;
    };
    for (auto _ : state) {
        // A refused parse ends the benchmark with an error instead of timing a parse that did
        // nothing.
        if (!parser.Parse(page)) {
            state.SkipWithError("parse refused");
            break;
        }
        benchmark::DoNotOptimize(parser.Tree().ChildCount());
    }
    // Cleared after the loop, so freeing the last tree falls outside the timed iterations.
    parser.Clear();
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(page.size()));
    // The link count is summed over every iteration, so dividing by the iteration count gives the
    // links of one parse.
    state.counters["links"] = static_cast<double>(links) / static_cast<double>(state.iterations());
}

// levels nested links around the filler.
std::string NestedLinksPage(int levels, const std::string& filler)
{
    // For example, levels 2 and filler "x" give two opening a tags (map0, then map1), then "x",
    // then two closing a tags.
    std::string page;
    for (int i = 0; i < levels; ++i)
        page += "<a href=\"http://h/map" + std::to_string(i) + ".zip\">";
    page += filler;
    for (int i = 0; i < levels; ++i)
        page += "</a>";
    return page;
}

// The parse of the dialog, with or without its captions.
void CataloguePage(benchmark::State& state, const std::string& page, bool captions)
{
    THTMLParser parser;
    TMapLinkFinder finder;
    qsizetype shown = 0;
    // The callback is installed in both variants; without captions it returns at once, so the gap
    // between the two timings is the cost of Find.
    parser.OnHTMLTag = [&](THTMLParser&, TTagNode& node) {
        if (!captions)
            return;
        // The caption lengths add up across iterations; the counter below divides them by the
        // iteration count.
        if (const auto link = finder.Find(node))
            shown += link->Caption.size();
    };
    for (auto _ : state) {
        // The finder is cleared before each parse so that nothing found in the previous round
        // carries over.
        finder.Clear();
        if (!parser.Parse(page)) {
            state.SkipWithError("parse refused");
            break;
        }
        benchmark::DoNotOptimize(shown);
    }
    parser.Clear();
    state.counters["caption chars"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}

void Libxml2Parse(benchmark::State& state, const std::string& page)
{
    for (auto _ : state) {
        // The options keep libxml2 from printing errors and warnings and from reaching the
        // network; the size is cast to int, which both pages fit.
        htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (!doc) {
            state.SkipWithError("libxml2 gave no document");
            break;
        }
        // The document is freed inside the loop, so libxml2's timing includes releasing its tree.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(page.size()));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // libxml2 is initialised once before any parse and cleaned up only after every benchmark has
    // run.
    xmlInitParser();
    // Both pages are built before any benchmark starts, so generating them is never timed.
    const std::string page5 = PageWriter(5 * 1000 * 1000).Write();
    const std::string page50 = PageWriter(50 * 1000 * 1000).Write();
    std::printf("pages: %zu and %zu bytes\n", page5.size(), page50.size());

    const char* const ours5 = "THTMLParser 5 MB";
    const char* const xml5 = "libxml2 htmlReadMemory 5 MB";
    const char* const ours50 = "THTMLParser 50 MB";
    const char* const xml50 = "libxml2 htmlReadMemory 50 MB";
    // The 5 MB runs last at least one second each, repeated five times, and only the aggregates
    // are reported.
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours5, OurParse, page5),
             benchmark::RegisterBenchmark(xml5, Libxml2Parse, page5),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);
    // The 50 MB runs use a fixed two iterations and three repetitions.
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours50, OurParse, page50),
             benchmark::RegisterBenchmark(xml50, Libxml2Parse, page50),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3)->ReportAggregatesOnly(true);

    // 1,000 links around 4 MB of text; and around 300,000 empty elements,
    // which a caption walks through without finding text.
    std::string text;
    // Lines are added until the text reaches 4 MiB, that is 4,194,304 bytes.
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i)
        text += "Line " + std::to_string(i) + " of the nested catalogue.\n";
    std::string empty;
    // Each <br> is four bytes, so the filler is 1,200,000 bytes.
    for (int i = 0; i < 300000; ++i)
        empty += "<br>";
    const std::string nestedText = NestedLinksPage(1000, text);
    const std::string nestedEmpty = NestedLinksPage(1000, empty);
    const char* const textParse = "nested links, 4 MB text: parse";
    const char* const textLinks = "nested links, 4 MB text: parse + captions";
    const char* const emptyParse = "nested links, 300,000 <br>: parse";
    const char* const emptyLinks = "nested links, 300,000 <br>: parse + captions";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(textParse, CataloguePage, nestedText, false),
             benchmark::RegisterBenchmark(textLinks, CataloguePage, nestedText, true),
             benchmark::RegisterBenchmark(emptyParse, CataloguePage, nestedEmpty, false),
             benchmark::RegisterBenchmark(emptyLinks, CataloguePage, nestedEmpty, true),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true);

    // The reporter matches results by benchmark name, so the same name pointers given at
    // registration are passed to PrintRatio below.
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("ours / libxml2, 5 MB (target <= 1.0):", ours5, xml5);
    reporter.PrintRatio("ours / libxml2, 50 MB:", ours50, xml50);
    // The 50 MB page has ten times the bytes, so time that grows linearly gives a ratio near 10.
    reporter.PrintRatio("ours 50 MB / ours 5 MB (target <= 11):", ours50, ours5);
    reporter.PrintRatio("libxml2 50 MB / libxml2 5 MB:", xml50, xml5);
    reporter.PrintRatio("nested links around 4 MB, with captions / parse alone (target <= 1.2):", textLinks, textParse);
    reporter.PrintRatio("nested links around 300,000 <br>, with captions / parse alone (target <= 1.2):", emptyLinks, emptyParse);
    xmlCleanupParser();
    benchmark::Shutdown();
    return 0;
}
