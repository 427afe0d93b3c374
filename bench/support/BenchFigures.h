// The figures a benchmark program prints after its run (ratios to a floor
// or to a peer measured in the same run): a console reporter that also
// keeps the time per iteration of every repetition of every benchmark that
// ran, so that a ratio is taken between medians and agrees with the
// median rows the library prints (--benchmark_repetitions=N), whatever
// order the repetitions ran in (--benchmark_enable_random_interleaving).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration) {
        real_[r.benchmark_name()].push_back(r.GetAdjustedRealTime());
        cpu_[r.benchmark_name()].push_back(r.GetAdjustedCPUTime());
      } else if (r.aggregate_name == "median") {
        // With --benchmark_report_aggregates_only only the aggregates
        // arrive: the library's own median stands for the repetitions.
        const std::string name = r.run_name.str();
        medianReal_[name] = r.GetAdjustedRealTime();
        medianCpu_[name] = r.GetAdjustedCPUTime();
        repetitions_[name] = size_t(r.repetitions);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Median over the repetitions of the real (or manual) time per iteration
  // of benchmark `name`, in the unit the benchmark reports in, registered
  // with or without UseRealTime / UseManualTime; 0 when it did not run.
  double Ns(const std::string& name) const { return Median(real_, medianReal_, name); }
  // The same for the CPU time of the thread that ran it.
  double CpuNs(const std::string& name) const { return Median(cpu_, medianCpu_, name); }
  // The number of repetitions behind the figures of `name`.
  size_t Count(const std::string& name) const {
    if (const std::vector<double>* v = Find(real_, name)) return v->size();
    const size_t* n = Find(repetitions_, name);
    return n ? *n : 0;
  }

 private:
  using Times = std::map<std::string, std::vector<double>>;
  template <typename T>
  static const T* Find(const std::map<std::string, T>& t, const std::string& name) {
    for (const char* suffix : {"", "/real_time", "/manual_time"}) {
      auto it = t.find(name + suffix);
      if (it != t.end()) return &it->second;
    }
    return nullptr;
  }
  static double Median(const Times& t, const std::map<std::string, double>& medians,
                       const std::string& name) {
    const std::vector<double>* found = Find(t, name);
    if (!found || found->empty()) {
      const double* m = Find(medians, name);
      return m ? *m : 0.0;
    }
    std::vector<double> v = *found;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  Times real_, cpu_;
  std::map<std::string, double> medianReal_, medianCpu_;
  std::map<std::string, size_t> repetitions_;
};
