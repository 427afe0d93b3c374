// The figures a benchmark program prints after its run (ratios to a floor
// or to a peer measured in the same run): a console reporter that also
// keeps the real time per iteration of every benchmark that ran.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        ns_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of benchmark `name` (registered with or
  // without UseRealTime); 0 when it did not run.
  double Ns(const std::string& name) const {
    auto it = ns_.find(name);
    if (it == ns_.end()) it = ns_.find(name + "/real_time");
    return it == ns_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> ns_;
};
