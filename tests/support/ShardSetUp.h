// Set-up that every case of a test program would repeat at its start, done
// once per shard instead. The case runner (CaseRunner.cpp) runs the steps
// registered here in a shard's process before it forks the first case,
// while that process is its one thread, and only then when the shard has
// cases to run; each case's process then starts from what the steps left,
// as its own copy-on-write image, so a case still changes nothing the next
// one sees.
//
// A step must be pure set-up that the cases would otherwise do themselves,
// in the same way, before anything else depends on it: it starts no thread
// and no kernel task, and shares nothing between processes (no MAP_SHARED
// mapping or memfd, which would be one memory for every case; no file it
// keeps open and reads or writes through). A step records failures itself
// (no GoogleTest assertion: there is no test yet) and leaves it to the
// cases to report them.
//
// A plain run (no --handset_shard), a death test's child, and a shard that
// must start its cases as new processes run no step: test code asks
// ShardStepsRan() and otherwise does the work in the case, as always.
//
// ShardValue is the common kind of step: a value (an image, a compiled
// file, a file's bytes) that every case would build the same way, built
// once by the shard and copied by each case; anywhere else each call
// builds it anew, as the case did itself.
//
// Relies on: Linux (fork, pipe) for building a value in a helper process.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace harness {

using ShardStep = void (*)();
using ShardStepWith = void (*)(void* context);

// Registers a step (from a static initialiser); steps run in the order
// registered. False when the table is full.
bool AddShardStep(ShardStep step);
// The same for a step that is given `context` when it runs.
bool AddShardStepWith(ShardStepWith step, void* context);

// Runs every registered step once (the case runner's call, before the
// first fork of a shard).
void RunShardSteps();

// Whether this process ran the steps: the shard's runner after
// RunShardSteps, and every case forked from it.
bool ShardStepsRan();

// Carries a value between processes as bytes: a fields function names a
// type's members once, `w(v.a, v.b, ...)`, and the same call writes them
// (a wire made over an output string) or reads them back (a wire over the
// bytes). Members may be trivially copyable values, std::string, and
// std::vector of either (nested vectors too).
class ShardWire {
 public:
  explicit ShardWire(std::string* out) : out_(out) {}
  explicit ShardWire(const std::string& in) : in_(&in) {}
  explicit ShardWire(std::string&&) = delete;  // it reads the bytes where they are

  template <typename... F>
  void operator()(F&... fields) {
    (Field(fields), ...);
  }
  // Reading: whether every field was there and the bytes are used up.
  bool Complete() const { return ok_ && (in_ == nullptr || pos_ == in_->size()); }

 private:
  void Raw(void* data, size_t n) {
    if (out_ != nullptr) {
      out_->append(static_cast<const char*>(data), n);
    } else if (ok_ && in_->size() - pos_ >= n) {
      if (n != 0) std::memcpy(data, in_->data() + pos_, n);
      pos_ += n;
    } else {
      ok_ = false;
    }
  }
  // A count of elements, checked against what the bytes can hold.
  size_t Count(size_t n, size_t minBytesEach) {
    uint64_t c = n;
    Raw(&c, sizeof c);
    if (in_ != nullptr && (!ok_ || c > (in_->size() - pos_) / (minBytesEach ? minBytesEach : 1))) {
      ok_ = false;
      return 0;
    }
    return static_cast<size_t>(c);
  }
  template <typename X>
  void Field(X& x) {
    static_assert(std::is_trivially_copyable_v<X>,
                  "a ShardWire field is a plain value, a string "
                  "or a vector");
    Raw(&x, sizeof x);
  }
  void Field(std::string& s) {
    const size_t n = Count(s.size(), 1);
    if (in_ != nullptr) s.assign(n, '\0');
    Raw(s.data(), n);
  }
  template <typename X>
  void Field(std::vector<X>& v) {
    const size_t n =
        Count(v.size(), std::is_trivially_copyable_v<X> ? sizeof(X) : sizeof(uint64_t));
    if (in_ != nullptr) v.assign(n, X());
    if constexpr (std::is_trivially_copyable_v<X>)
      Raw(v.data(), n * sizeof(X));
    else
      for (X& x : v) Field(x);
  }

  std::string* out_ = nullptr;
  const std::string* in_ = nullptr;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Runs `build` in a helper process forked from this one, which hands back
// the bytes `build` wrote; false (nothing in `bytes`) when the helper did
// not end normally.
bool BuildInHelper(void (*build)(void* context, std::string* out), void* context,
                   std::string* bytes);

// A value every case builds the same way before its test, built once per
// shard. Defined at namespace scope (a static), it registers a step that
// builds it in the shard's process; Get then hands each forked case a copy
// of that result. A process that ran no step (a plain run, a death test's
// child, a case started anew) calls `make` on every Get, so such a case
// does the whole work itself as before. `make` follows the rules of a step
// (pure, deterministic, no GoogleTest assertion: a value whose building
// can fail carries that in itself, for the case to check).
//
// Given a fields function, the step calls `make` in a helper process and
// takes only the finished value from it: what `make` allocated on the way
// then stays out of the shard's heap, which every forked case would
// otherwise carry (LeakSanitizer's scan at each case's end walks every
// block the heap ever handed out). Values built with many temporary
// blocks want that.
template <typename T>
class ShardValue {
 public:
  using Make = T (*)();
  using Fields = void (*)(ShardWire& wire, T& value);
  // A full table leaves the value unbuilt: every Get then builds it.
  explicit ShardValue(Make make, Fields fields = nullptr) : make_(make), fields_(fields) {
    (void)AddShardStepWith(&Build, this);
  }
  ShardValue(const ShardValue&) = delete;
  ShardValue& operator=(const ShardValue&) = delete;

  // The case's own copy of the value.
  T Get() const {
    if (ShardStepsRan() && value_.has_value()) return *value_;
    return make_();
  }
  // Whether the shard's step built it.
  bool BuiltByShard() const { return ShardStepsRan() && value_.has_value(); }
  // The shard's value itself, read-only, when the shard's step built it;
  // nullptr otherwise (for a cache the case consults before doing the
  // work itself: a plain run then never builds the value).
  const T* Shared() const { return BuiltByShard() ? &*value_ : nullptr; }

 private:
  static void Build(void* context) {
    auto* self = static_cast<ShardValue*>(context);
    if (self->fields_ == nullptr) {
      self->value_.emplace(self->make_());
      return;
    }
    std::string bytes;
    if (!BuildInHelper(&Encode, self, &bytes)) return;  // the cases build it
    T value{};
    ShardWire in(bytes);
    self->fields_(in, value);
    if (in.Complete()) self->value_.emplace(std::move(value));
  }
  static void Encode(void* context, std::string* out) {
    auto* self = static_cast<ShardValue*>(context);
    T value = self->make_();
    ShardWire w(out);
    self->fields_(w, value);
  }

  Make make_;
  Fields fields_;
  std::optional<T> value_;
};

}  // namespace harness
