// Owning handles for GLib/GObject values, so no code outside this header
// releases them by hand.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>

namespace ondeo {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
struct GErrorDeleter {
  void operator()(GError* error) const {
    if (error) g_error_free(error);
  }
};
struct GBytesUnref {
  void operator()(GBytes* bytes) const {
    if (bytes) g_bytes_unref(bytes);
  }
};
struct GStrvDeleter {
  void operator()(gchar** strv) const { g_strfreev(strv); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;
using GStrvPtr = std::unique_ptr<gchar*, GStrvDeleter>;

// Takes a new reference (for objects we only borrow from a signal).
template <typename T>
GObjectPtr<T> retain(T* object) {
  if (object) g_object_ref(object);
  return GObjectPtr<T>(object);
}

// Collects a GError written through an out-parameter.
class ErrorSlot {
 public:
  GError** out() { return &raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  std::string message() const { return raw_ ? raw_->message : std::string(); }
  const GError* get() const { return raw_; }
  ~ErrorSlot() {
    if (raw_) g_error_free(raw_);
  }

 private:
  GError* raw_ = nullptr;
};

inline std::string take_string(gchar* owned) {
  GCharPtr holder(owned);
  return holder ? std::string(holder.get()) : std::string();
}

}  // namespace ondeo
