// The replay driver of a fuzz target where libFuzzer is not available (GCC
// builds): replays every seed input, then feeds seeded random mutations of
// the seeds to LLVMFuzzerTestOneInput. The same seed gives the same inputs,
// so a failure in CI is repeated by running the same command.
//
// Arguments as libFuzzer takes them:
//   -runs=N            mutated inputs after the seeds (default 1000; -1: until
//                      -max_total_time runs out)
//   -seed=S            seed of the random mutations (default 1)
//   -max_len=L         longest input tried (default 4096)
//   -max_total_time=T  stop after T seconds (default: no limit)
//   DIR or FILE ...    seed inputs (every regular file under a folder)
// Other -flags are ignored. A crash is a crash of this program (the
// sanitizers report it); on success it prints how many inputs ran.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

// Pieces that parsers of shop text care about: separators, number forms at
// the edges of what a double holds, JSON punctuation, rupee signs and
// multi-byte and broken UTF-8.
const char* const kTokens[] = {
    "|", "||", "%", ".", ",", "-", "+", "e", "E", "0", "00", "1e308", "-1e308", "1e-320", "nan", "NaN",
    "inf", "-inf", "Infinity", "0x1p1023", "9999999999999999999999", "-0", "0.005", "1,00,000", "₹", "Rs.",
    "\"", "\\", "\\u0000", "\\ud800", "{", "}", "[", "]", ":", "null", "true", "false", "\"amount\":",
    "\"type\":", "\"quantity\":", "\"rate\":", "\"content\":", "\"choices\":", "```json", "```", " ", "\t",
    "\n", "\r\n", "\xe2\x82\xb9", "\xf0\x9f\x98\x80", "\xc3", "\xed\xa0\x80", "\xff", "\x00",
    "ko", "diya", "liya", "becha", "kharida", "kg", "ltr", "pkt", "udhaar", "jama", "cash", "upi"};

struct Options {
    long long runs = 1000;
    unsigned seed = 1;
    size_t maxLen = 4096;
    double maxSeconds = 0;
    std::vector<std::string> paths;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            const size_t n = std::strlen(name);
            return a.compare(0, n, name) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("-runs=")) o.runs = std::atoll(v);
        else if (const char* v = value("-seed=")) o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (const char* v = value("-max_len=")) o.maxLen = std::max<size_t>(1, std::strtoul(v, nullptr, 10));
        else if (const char* v = value("-max_total_time=")) o.maxSeconds = std::atof(v);
        else if (!a.empty() && a[0] == '-') continue;
        else o.paths.push_back(a);
    }
    return o;
}

Bytes readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Bytes> loadSeeds(const std::vector<std::string>& paths) {
    std::vector<std::filesystem::path> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p, ec)) {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());  // the same order on every machine
    std::vector<Bytes> seeds;
    for (const auto& f : files) seeds.push_back(readFile(f));
    return seeds;
}

class Mutator {
public:
    Mutator(unsigned seed, const std::vector<Bytes>& pool, size_t maxLen) : rng_(seed), pool_(pool), maxLen_(maxLen) {}

    Bytes next() {
        Bytes b = pool_.empty() ? Bytes{} : pool_[pick(pool_.size())];
        const size_t steps = 1 + pick(4);
        for (size_t i = 0; i < steps; ++i) mutate(b);
        if (b.size() > maxLen_) b.resize(maxLen_);
        return b;
    }

private:
    size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    void insert(Bytes& b, const Bytes& piece) {
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pick(b.size() + 1)), piece.begin(), piece.end());
    }

    void mutate(Bytes& b) {
        switch (pick(8)) {
        case 0:  // flip a bit
            if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << pick(8));
            break;
        case 1:  // any byte
            if (!b.empty()) b[pick(b.size())] = static_cast<uint8_t>(pick(256));
            break;
        case 2: {  // a token
            const char* t = kTokens[pick(std::size(kTokens))];
            insert(b, Bytes(t, t + std::max<size_t>(1, std::strlen(t))));
            break;
        }
        case 3: {  // replace a run by a token
            if (b.empty()) break;
            const size_t at = pick(b.size());
            const size_t len = 1 + pick(std::min<size_t>(8, b.size() - at));
            const char* t = kTokens[pick(std::size(kTokens))];
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + len));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), t, t + std::strlen(t));
            break;
        }
        case 4: {  // drop a run
            if (b.empty()) break;
            const size_t at = pick(b.size());
            const size_t len = 1 + pick(std::min<size_t>(16, b.size() - at));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + len));
            break;
        }
        case 5: {  // repeat a run
            if (b.empty()) break;
            const size_t at = pick(b.size());
            const size_t len = 1 + pick(std::min<size_t>(32, b.size() - at));
            const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + len));
            const size_t times = 1 + pick(8);
            for (size_t i = 0; i < times && b.size() < maxLen_; ++i) insert(b, run);
            break;
        }
        case 6: {  // a piece of another seed
            if (pool_.empty()) break;
            const Bytes& other = pool_[pick(pool_.size())];
            if (other.empty()) break;
            const size_t at = pick(other.size());
            const size_t len = 1 + pick(other.size() - at);
            insert(b, Bytes(other.begin() + static_cast<std::ptrdiff_t>(at),
                            other.begin() + static_cast<std::ptrdiff_t>(at + len)));
            break;
        }
        default:  // cut the end off
            if (!b.empty()) b.resize(pick(b.size()));
            break;
        }
    }

    std::mt19937 rng_;
    const std::vector<Bytes>& pool_;
    size_t maxLen_;
};

void run(const Bytes& b) { LLVMFuzzerTestOneInput(b.empty() ? nullptr : b.data(), b.size()); }

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const Options o = parse(argc, argv);
    const std::vector<Bytes> seeds = loadSeeds(o.paths);
    const auto start = std::chrono::steady_clock::now();
    auto outOfTime = [&] {
        return o.maxSeconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.maxSeconds;
    };

    run(Bytes{});
    for (const Bytes& s : seeds) run(s);
    Mutator m(o.seed, seeds, o.maxLen);
    long long mutated = 0;
    while ((o.runs < 0 || mutated < o.runs) && !outOfTime()) {
        run(m.next());
        ++mutated;
        if (o.runs < 0 && o.maxSeconds <= 0) break;  // -runs=-1 needs a time limit
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fuzz driver: %zu seeds and %lld mutated inputs (seed %u) in %.1f s, no crash\n", seeds.size(),
                mutated, o.seed, seconds);
    return 0;
}
