// tolq-cipher: encrypts or decrypts a file with the framework's cipher, e.g. to read a player's
// save: tolq-cipher decrypt --key com.tolqstudio.storypuzzle UserData.tolq
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "framework/data/TQEncrypt.h"

namespace {

using Tolq::TQEncrypt;

// The numbers are the tool's contract with scripts and are spelled out again at the end of
// kUsageText, so change both together.
constexpr int kOk = 0, kBadInput = 1, kUsage = 2, kIoError = 3;

const char* kUsageText =
    "usage: tolq-cipher encrypt|decrypt [--key KEY | --key-file FILE] [--base64] [--text] IN "
    "[OUT]\n"
    "  IN          input file, or - for standard input\n"
    "  OUT         output file (replaced atomically); standard output when left out\n"
    "  --key KEY   the key text (for a save file: the application identifier)\n"
    "  --key-file  read the key from FILE (one trailing line break is dropped); keeps the key out\n"
    "              of the process list and the shell history\n"
    "  --base64    encrypt writes Base64 text; decrypt reads Base64 text\n"
    "  --text      decrypt accepts any UTF-8 text, not only JSON\n"
    "exit status: 0 done, 1 wrong key or damaged input, 2 usage, 3 file error\n";

// Returns the exit status itself, so main can report a mistake and leave in one statement. The
// text goes to standard error, which keeps it out of a result piped from standard output.
int Usage(const std::string& why) {
    std::cerr << "tolq-cipher: " << why << "\n" << kUsageText;
    return kUsage;
}

// Gives the whole input as one string, or nullopt with the reason in error. An empty input is a
// valid empty string, so callers test the optional and not its length.
std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
    if (path == "-") {
        // Stream buffer iterators copy every byte, where formatted reading would skip white space.
        // The extra parentheses around the first argument keep the line from being parsed as a
        // function declaration.
        std::string data((std::istreambuf_iterator<char>(std::cin)),
                         std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "cannot read standard input";
            return std::nullopt;
        }
        return data;
    }
    return Tolq::Engine::Platform::ReadFile(path, &error);
}

}  // namespace

// Works in strict stages: parse the arguments, read all input, convert it in memory, then write.
// Every check on a decrypted result comes before the write, so a wrong key leaves an existing OUT
// file as it was.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Both cases print the same text, but a bare call counts as a usage error (2) while asking for
    // help succeeds (0).
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsageText;
        return args.empty() ? kUsage : kOk;
    }
    const std::string mode = args[0];
    if (mode != "encrypt" && mode != "decrypt") return Usage("unknown command '" + mode + "'");

    std::optional<std::string> key;
    bool base64 = false, anyText = false;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index forward, so the value isn't parsed again as an option or
        // file. It is taken as it stands, even when it begins with a dash.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--key" || a == "--key-file") {
            // Both options fill the same optional, so any second one is refused instead of
            // silently replacing the first.
            if (key) return Usage("give the key once, with --key or --key-file");
            auto v = value();
            if (!v) return Usage(a + " needs a value");
            if (a == "--key") {
                key = *v;
            } else {
                std::string error;
                auto text = Tolq::Engine::Platform::ReadFile(*v, &error);
                if (!text) {
                    std::cerr << "tolq-cipher: " << error << "\n";
                    return kIoError;
                }
                // The order matters: "abc\r\n" loses the line feed first, then the carriage
                // return, leaving "abc". Only one break goes, so "abc\n\n" keeps a line feed as
                // part of the key.
                if (!text->empty() && text->back() == '\n') text->pop_back();
                if (!text->empty() && text->back() == '\r') text->pop_back();
                key = *text;
            }
        } else if (a == "--base64") {
            base64 = true;
        } else if (a == "--text") {
            anyText = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            // A lone "-" doesn't get here; it is kept as a file name, which ReadInput takes as
            // standard input.
            return Usage("unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    if (!key) return Usage("a key is needed (--key or --key-file)");
    // Reached by --key "" or by a key file holding nothing but a line break, where the optional is
    // set but has no text.
    if (key->empty()) return Usage("the key is empty");
    if (files.empty() || files.size() > 2) return Usage("give one input and at most one output");

    std::string error;
    auto input = ReadInput(files[0], error);
    if (!input) {
        std::cerr << "tolq-cipher: " << error << "\n";
        return kIoError;
    }

    std::string output;
    if (mode == "encrypt") {
        if (base64) {
            output = TQEncrypt::EncryptToBase64String(TQEncrypt::BytesOf(*input), *key) + "\n";
        } else {
            auto sealed = TQEncrypt::Encrypt(TQEncrypt::BytesOf(*input), *key);
            output.assign(sealed.begin(), sealed.end());
        }
    } else {
        std::optional<TQEncrypt::Bytes> plain;
        if (base64) {
            auto bytes = TQEncrypt::FromBase64(*input);
            if (!bytes) {
                std::cerr << "tolq-cipher: " << files[0] << ": not Base64 text\n";
                return kBadInput;
            }
            plain = TQEncrypt::Decrypt(*bytes, *key);
        } else {
            plain = TQEncrypt::Decrypt(TQEncrypt::BytesOf(*input), *key);
        }
        if (!plain) {
            std::cerr << "tolq-cipher: " << files[0]
                      << ": wrong key or damaged input (the length word is out of range)\n";
            return kBadInput;
        }
        output.assign(plain->begin(), plain->end());
        // A wrong key passes the length check once in a billion tries; its output is noise.
        if (!Tolq::IsValidUtf8(output)) {
            std::cerr << "tolq-cipher: " << files[0]
                      << ": wrong key or damaged input (the result is not UTF-8 text)\n";
            return kBadInput;
        }
        // --text lifts only this check; the UTF-8 check above still applies. An empty result isn't
        // JSON either, so it passes only with --text.
        if (!anyText && !nlohmann::json::accept(output)) {
            std::cerr << "tolq-cipher: " << files[0]
                      << ": wrong key or damaged input (the result is not JSON; --text accepts any "
                         "text)\n";
            return kBadInput;
        }
    }

    // The input is already wholly in memory, so OUT may name the same file as IN.
    if (files.size() == 2) {
        if (!Tolq::Engine::Platform::WriteFileAtomic(files[1], output, &error)) {
            std::cerr << "tolq-cipher: " << error << "\n";
            return kIoError;
        }
    } else {
        // The length is passed explicitly because encrypted bytes may include zeros. Flushing
        // before the return lets a failure to write buffered bytes still change the exit status.
        std::fwrite(output.data(), 1, output.size(), stdout);
        if (std::fflush(stdout) != 0) return kIoError;
    }
    return kOk;
}
