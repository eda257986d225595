// Shared pieces of the real-X benchmarks besides the X server's reads and clicks (tests/xserver):
// the clock, a private Xvfb server, started programs, the load, and the figures.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace messung {

using Uhr = std::chrono::steady_clock;

double millisekunden(Uhr::time_point von, Uhr::time_point bis);
void schlafe(double ms);

// Prints the reason and ends the benchmark with status 1.
[[noreturn]] void abbruch(const std::string& grund);

// Runs this benchmark again in a private Xvfb server with a screen of the given size, started as
// every test's is (tests/e2e/mit-xvfb.sh), and under a D-Bus session bus of its own, unless it
// already runs so: every Qt program would otherwise look for a bus on its own, and that would
// dominate the figures.
void eigeneSitzung(char* argv[], int breite, int hoehe);

// The machine's load averages over 1, 5 and 15 minutes, as text.
std::string last();

// The private session eigeneSitzung() started: its X server, whose root is black, so that a
// window nobody has painted reads black, and a runtime directory of its own for the programs'
// logs.
class Sitzung {
  public:
    Sitzung(int breite, int hoehe);
    ~Sitzung();
    Sitzung(const Sitzung&) = delete;
    Sitzung& operator=(const Sitzung&) = delete;

    const std::string& name() const { return name_; }
    const std::string& laufzeitVerzeichnis() const { return verzeichnis_; }

  private:
    std::string name_;
    std::string verzeichnis_;
};

// A program started on the server; ended with SIGTERM when the object goes.
class Programm {
  public:
    Programm(const Sitzung& server, const std::vector<std::string>& argumente);
    ~Programm();
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    pid_t pid() const { return pid_; }
    Uhr::time_point start() const { return start_; }
    bool laeuft() const;
    // The peak resident memory so far (VmHWM), in KiB.
    long spitzenspeicherKiB() const;
    // The processor time all its threads have used so far, in ms: unlike the time on the clock,
    // hardly affected by other work on the machine.
    double rechenzeit() const;

  private:
    pid_t pid_ = -1;
    Uhr::time_point start_;
};

// The median of the ratios a[k] / b[k], round by round: steadier on a loaded machine than the
// ratio of two medians, since both of a round meet the same load.
double gepaarterQuotient(const std::vector<double>& a, const std::vector<double>& b);
// Ends the benchmark with the reason unless `werte` holds `anzahl` positive finite figures.
void pruefeReihe(const std::string& was, const std::vector<double>& werte, std::size_t anzahl);
// Flushes standard output; ends the benchmark with the reason if the table could not be written.
void schreibeAus();

double median(std::vector<double> werte);
// The q-quantile (0 <= q <= 1) by the nearest rank.
double quantil(std::vector<double> werte, double q);

} // namespace messung
