// FetchToFile of a 200 MB body from a loopback server in this process,
// side by side with the curl command-line tool fetching the same address
// to a file; and how much the resident memory grows during our fetch.

#include "BenchRatios.h"
#include "GetURL.h"
#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// Passed to posix_spawn so that curl inherits this process's environment.
extern char** environ;

namespace {

// 200 MiB, or 209,715,200 bytes: the Content-Length sent, the size each fetch must report, and the
// bytes counted for throughput.
constexpr long long BodyBytes = 200LL * 1024 * 1024;
constexpr const char* CurlTool = "/usr/bin/curl";

// The body in 1 MB pieces from one buffer: the server costs the same for
// both clients and holds no more than that.
void SendBody(const std::string&, LoopbackHttpServer::Connection& connection)
{
    // Static, so the 1 MB piece is built once and every connection shares it.
    static const std::string piece(1 << 20, 'z');
    connection.Send("HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\nContent-Length: " + std::to_string(BodyBytes) + "\r\n\r\n");
    // 200 full pieces here; a size that is not a whole number of pieces would end with a shorter
    // one. Stops as soon as a send fails.
    for (long long left = BodyBytes; left > 0; left -= static_cast<long long>(piece.size()))
        if (!connection.Send(std::string_view(piece).substr(0, static_cast<std::size_t>(std::min<long long>(left, piece.size())))))
            return;
}

// kB from /proc/self/status ("VmRSS", "VmHWM").
long long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    return -1;
}

// Makes VmHWM start again from the present resident size.
void ResetPeak()
{
    // Writing "5" to clear_refs is the Linux way to reset the peak (VmHWM) to the current resident
    // size, so each iteration measures only its own peak.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void OurFetchToFile(benchmark::State& state, const std::string& url, const QString& file)
{
    TWIGetURL getter;
    getter.SetURL(QString::fromStdString(url));
    getter.SetOpenOptions(TOpenOptions::ooDirect);
    long long worstGrowthKb = 0;
    for (auto _ : state) {
        ResetPeak();
        const long long before = StatusKb("VmRSS");
        // A wrong byte count counts as a failure even when FetchToFile returns 0.
        if (getter.FetchToFile(file) != 0 || getter.TotalBytes() != BodyBytes) {
            state.SkipWithError(("fetch failed: " + getter.ErrorMessage().toStdString()).c_str());
            break;
        }
        // Peak minus the starting size, keeping the worst iteration. For example, 50,000 kB before
        // and a 55,120 kB peak give 5,120 kB, which is reported as 5 MB.
        worstGrowthKb = std::max(worstGrowthKb, StatusKb("VmHWM") - before);
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
    state.counters["rss_growth_MB"] = static_cast<double>(worstGrowthKb) / 1024.0;
}

void CurlToolToFile(benchmark::State& state, const std::string& url, const std::string& file)
{
    // Copied into mutable strings because argv needs char* const. --noproxy "*" stops proxy
    // variables from routing the loopback request.
    std::string program = CurlTool, silent = "-sS", http10 = "--http1.0", noproxy = "--noproxy", all = "*", out = "-o",
                path = file, address = url;
    char* const argv[] = {program.data(), silent.data(), http10.data(), noproxy.data(), all.data(),
                          out.data(), path.data(), address.data(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        // posix_spawn returns an error number, not -1, when it fails.
        if (posix_spawn(&child, CurlTool, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start curl (package curl)");
            break;
        }
        int status = 0;
        // Only a normal exit with status 0 counts; a signal or a curl error ends the run.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    // One server serves both benchmarks, so both clients get the same body from the same process.
    LoopbackHttpServer server(SendBody);
    const std::string url = server.Url("/maps/world.zip");
    const QString ourFile = folder.filePath("ours.zip");
    const std::string curlFile = folder.filePath("curl.zip").toStdString();

    const char* const ours = "FetchToFile 200 MB";
    const char* const curl = "curl tool -o 200 MB";
    for (benchmark::internal::Benchmark* bench : {
             benchmark::RegisterBenchmark(ours, OurFetchToFile, url, ourFile),
             benchmark::RegisterBenchmark(curl, CurlToolToFile, url, curlFile),
         })
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The ratio is looked up by the names the benchmarks were registered under.
    reporter.PrintRatio("FetchToFile / curl tool (target <= 1.2):", ours, curl);
    std::printf("resident memory growth during FetchToFile: see rss_growth_MB (target <= 10)\n");
    benchmark::Shutdown();
    return 0;
}
