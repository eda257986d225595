// Shared pieces of the real-X benchmarks.
#include "Messung.h"

#include "XServer.h"

#include <QSize>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace messung {

double millisekunden(Uhr::time_point von, Uhr::time_point bis) {
    return std::chrono::duration<double, std::milli>(bis - von).count();
}

void schlafe(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

namespace {

// What this benchmark started and has not ended yet, oldest first.
std::vector<pid_t>& gestartete() {
    static std::vector<pid_t> pids;
    return pids;
}

// Runtime directories of servers still running, removed on the way out as well.
std::vector<std::string>& verzeichnisse() {
    static std::vector<std::string> liste;
    return liste;
}

// Asks with SIGTERM, then blocks until the process has ended and is reaped. Taking the pid out of
// the list is what lets the loop in abbruch() come to an end.
void beende(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    std::erase(gestartete(), pid);
}

} // namespace

// std::exit() runs no destructors of local objects, so a Programm or Sitzung still on the stack
// would leave its process or directory behind. The two lists above stand in for them. Programs end
// before the directories go, because their log lies there.
void abbruch(const std::string& grund) {
    std::cerr << "benchmark failed: " << grund << '\n';
    // The programs before the server they draw on.
    while (!gestartete().empty()) {
        beende(gestartete().back());
    }
    for (const std::string& v : verzeichnisse()) {
        // What the programs said, for finding out why.
        std::ifstream f(v + "/programme.log");
        const std::string text((std::istreambuf_iterator<char>(f)), {});
        if (!text.empty()) {
            std::cerr << "--- programme.log:\n" << text.substr(0, 4000) << '\n';
        }
        std::error_code ignoriert;
        std::filesystem::remove_all(v, ignoriert);
    }
    std::exit(1);
}

namespace {

// A benchmark ended from outside says so, instead of leaving without a table and a word.
extern "C" void signalBekommen(int nummer) {
    static constexpr char text[] = "benchmark failed: ended by a signal\n";
    ssize_t geschrieben = write(2, text, sizeof text - 1);
    (void)geschrieben;
    // With the default action restored, the raised signal ends the process itself, so whoever
    // started the benchmark sees a death by signal and not an ordinary exit status.
    signal(nummer, SIG_DFL);
    raise(nummer);
}

[[noreturn]] void verbindungWeg() {
    abbruch("the connection to the X server broke");
}

void fangeAb() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        signal(s, signalBekommen);
    }
    // A reader of the table that went away is a failure to write it, reported as one.
    signal(SIGPIPE, SIG_IGN);
    xserver::wennGetrennt(verbindungWeg);
}

} // namespace

void eigeneSitzung(char* argv[], int breite, int hoehe) {
    // Comes before the check below because both passes need it: exec resets caught signals to
    // their default action.
    fangeAb();
    const std::string schirm = std::to_string(breite) + "x" + std::to_string(hoehe);
    // The variable marks the second pass. With 1024 and 768 the first pass finds it missing, sets
    // it to "1024x768" and replaces itself; the second finds the same text and returns to main().
    // A different size in it starts another session.
    const char* drin = std::getenv("MESSUNG_SCHIRM");
    if (drin != nullptr && drin == schirm) {
        return;
    }
    setenv("MESSUNG_SCHIRM", schirm.c_str(), 1);
    std::vector<char*> neu{const_cast<char*>("bash"),
                           const_cast<char*>(MIT_XVFB),
                           const_cast<char*>("--screen"),
                           const_cast<char*>(schirm.c_str()),
                           const_cast<char*>("dbus-run-session"),
                           const_cast<char*>("--")};
    for (char** a = argv; *a != nullptr; ++a) {
        neu.push_back(*a);
    }
    neu.push_back(nullptr);
    // Returns only on failure, since success replaces this process and keeps its pid.
    execvp(neu[0], neu.data());
    abbruch(std::string("cannot run bash: ") + std::strerror(errno));
}

// Gives "0 0 0" when the file cannot be read.
std::string last() {
    std::ifstream f("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    f >> a >> b >> c;
    std::ostringstream s;
    s << a << ' ' << b << ' ' << c;
    return s.str();
}

namespace {

// Standard input and output go to /dev/null, errors to the log.
void stilleKanaele(const std::string& log) {
    const int leer = open("/dev/null", O_RDWR);
    dup2(leer, 0);
    dup2(leer, 1);
    // Appending lets several programs share one log without overwriting each other. Without a
    // usable log, errors go to /dev/null too.
    const int fehler = log.empty() ? leer : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(fehler >= 0 ? fehler : leer, 2);
}

// In a started child: it ends with the benchmark, even when the benchmark is killed.
void kindDesBenchmarks(const std::string& log) {
    // This setting survives the execv() that follows in the child.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    stilleKanaele(log);
}

} // namespace

Sitzung::Sitzung(int breite, int hoehe) {
    // A writable array, because mkdtemp() puts the final name in place of the X characters.
    char vorlage[] = "/tmp/messung.XXXXXX";
    if (mkdtemp(vorlage) == nullptr) {
        abbruch("cannot create a runtime directory");
    }
    verzeichnis_ = vorlage;
    // Registered before the checks below: if one of them calls abbruch(), this object's destructor
    // never runs and the list alone gets the directory removed.
    verzeichnisse().push_back(verzeichnis_);
    const char* name = std::getenv("DISPLAY");
    name_ = name != nullptr ? name : "";
    const QSize schirm = xserver::bildschirm();
    if (schirm.isEmpty()) {
        abbruch("cannot connect to the X server at \"" + name_ + "\"");
    }
    if (schirm != QSize(breite, hoehe)) {
        abbruch("the X server's screen is not " + std::to_string(breite) + " x " +
                std::to_string(hoehe));
    }
}

Sitzung::~Sitzung() {
    std::error_code ignoriert;
    std::filesystem::remove_all(verzeichnis_, ignoriert);
    std::erase(verzeichnisse(), verzeichnis_);
}

// `argumente` must not be empty, and its first entry is a path, as execv() does not search PATH.
// The array only points into the caller's strings and needs the closing null pointer.
Programm::Programm(const Sitzung& server, const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    argv.reserve(argumente.size() + 1);
    for (const std::string& a : argumente) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const std::string log = server.laufzeitVerzeichnis() + "/programme.log";
    // Taken before fork(), so that times measured from start() include creating the process and
    // loading the program.
    start_ = Uhr::now();
    pid_ = fork();
    if (pid_ == 0) {
        kindDesBenchmarks(log);
        setenv("DISPLAY", server.name().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", server.laufzeitVerzeichnis().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execv(argv[0], argv.data());
        // Reached only if execv() failed. Unlike exit(), _exit() does not flush output buffers
        // copied from the benchmark, which would otherwise print their contents twice.
        _exit(127);
    }
    if (pid_ < 0) {
        abbruch("cannot start " + argumente.front());
    }
    gestartete().push_back(pid_);
}

Programm::~Programm() {
    if (pid_ > 0) {
        beende(pid_);
    }
}

bool Programm::laeuft() const {
    return waitpid(pid_, nullptr, WNOHANG) == 0;
}

long Programm::spitzenspeicherKiB() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
    std::string zeile;
    while (std::getline(f, zeile)) {
        if (zeile.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; strtol() passes over the blanks and stops at
            // the unit.
            return std::strtol(zeile.c_str() + 6, nullptr, 10);
        }
    }
    // No such line, or no such process any more; the start-up benchmark treats a value that is not
    // positive as a failure.
    return -1;
}

double Programm::rechenzeit() const {
    double ns = 0;
    std::error_code fehler;
    // With the error code, a process that is already gone yields an empty listing and a result of
    // 0 instead of an exception.
    for (const auto& faden :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", fehler)) {
        // The first field is the time on the processor in nanoseconds.
        std::ifstream f(faden.path() / "schedstat");
        double wert = 0;
        if (f >> wert) {
            ns += wert;
        }
    }
    return ns / 1e6;
}

// For a = {100, 120, 300} and b = {50, 100, 100} the ratios are 2, 1.2 and 3, so the result is 2,
// while the medians alone would give 120 / 100 = 1.2. Surplus entries of the longer series are
// ignored.
double gepaarterQuotient(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> q;
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
        q.push_back(a[k] / b[k]);
    }
    return median(q);
}

void pruefeReihe(const std::string& was, const std::vector<double>& werte, std::size_t anzahl) {
    if (werte.size() != anzahl) {
        abbruch(was + ": " + std::to_string(werte.size()) + " figures instead of " +
                std::to_string(anzahl));
    }
    for (const double w : werte) {
        // NaN needs the isfinite() test, because `w <= 0` is false for it.
        if (!std::isfinite(w) || w <= 0) {
            abbruch(was + ": a figure that is not a positive time or amount");
        }
    }
}

void schreibeAus() {
    // fflush() reports what fails now, ferror() what failed in an earlier write. Since SIGPIPE is
    // ignored, a closed pipe arrives here as an error too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        abbruch(std::string("cannot write the table: ") + std::strerror(errno));
    }
}

// Takes a copy, so sorting leaves the caller's run order intact, which the pairing by round relies
// on. An even count averages the middle two: {1, 2, 3, 10} gives 2.5.
double median(std::vector<double> werte) {
    if (werte.empty()) {
        return 0;
    }
    std::sort(werte.begin(), werte.end());
    const std::size_t n = werte.size();
    return n % 2 == 1 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
}

double quantil(std::vector<double> werte, double q) {
    if (werte.empty()) {
        return 0;
    }
    std::sort(werte.begin(), werte.end());
    // For 15 values and q = 0.9 this is ceil(13.5) = 14, the 14th smallest at index 13. q = 0
    // gives rank 0, which the clamp raises to 1 so that the index cannot wrap below zero.
    const auto rang = static_cast<std::size_t>(std::ceil(q * static_cast<double>(werte.size())));
    return werte[std::clamp<std::size_t>(rang, 1, werte.size()) - 1];
}

} // namespace messung
