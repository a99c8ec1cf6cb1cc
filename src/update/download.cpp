/*
 * Performs one blocking HTTPS GET into a file, reporting progress and enforcing a connect deadline
 * and then an idle deadline. Transfer runs the request on a main context of its own that it makes
 * thread-default, so every libsoup callback runs inside run's loop: certificate check, network
 * events, send completion and each 64 KiB read. finish stores the result and quits that loop. A
 * 100 ms watchdog compares the clock with a deadline that each step pushes forward, and cancels
 * the shared GCancellable when it passes, which makes the pending async call fail with "network".
 */
#include "update/download.h"

#include <fcntl.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include "lib/unique_fd.h"
#include "update/file_io.h"
#include "update/gobject_ptr.h"

namespace ondeo::update {
namespace {

constexpr gsize kReadSize = 64 * 1024;
constexpr guint kWatchdogPeriodMs = 100;

Failure network() { return {"network"}; }

// Drives one request on a private main context. Every step is a callback on
// that context; the watchdog cancels the request when its deadline passes.
class Transfer {
 public:
  Transfer(const std::string& url, const std::filesystem::path& destination,
           const DownloadOptions& options, const ProgressSink& progress)
      : url_(url), destination_(destination), options_(options), progress_(progress) {}

  // The context must be thread-default before start, because libsoup and GIO attach their
  // completion callbacks to the thread-default context current when each async call is made.
  MaybeFailure run() {
    GMainContextPtr context(g_main_context_new());
    g_main_context_push_thread_default(context.get());
    // A synchronous failure from start skips the loop entirely; otherwise the loop runs until a
    // callback calls finish.
    result_ = start(context.get());
    finished_ = result_.has_value();
    if (!finished_) {
      loop_.reset(g_main_loop_new(context.get(), FALSE));
      g_main_loop_run(loop_.get());
    }
    stop_watchdog();
    // Release every libsoup object while the private context is still current,
    // then let pending clean-up sources run before the context goes away.
    body_.reset();
    message_.reset();
    session_.reset();
    // Dispatches whatever is pending without blocking, and stops once an iteration has nothing
    // left to run.
    while (g_main_context_iteration(context.get(), FALSE)) {
    }
    g_main_context_pop_thread_default(context.get());
    return result_;
  }

 private:
  MaybeFailure start(GMainContext* context) {
    if (!options_.extra_trusted_certificate.empty()) {
      GError* error = nullptr;
      trusted_.reset(
          g_tls_certificate_new_from_file(options_.extra_trusted_certificate.c_str(), &error));
      if (error) g_error_free(error);
      if (!trusted_) return network();
    }
    // Rounded up to whole seconds for the session's own timeout, e.g. 1500 ms becomes 2 s, so it
    // never fires before the watchdog's idle limit.
    auto idle_seconds =
        static_cast<guint>(std::chrono::ceil<std::chrono::seconds>(options_.idle_timeout).count());
    session_.reset(soup_session_new_with_options("timeout", idle_seconds, nullptr));
    message_.reset(soup_message_new("GET", url_.c_str()));
    if (!message_) return network();
    g_signal_connect(message_.get(), "accept-certificate", G_CALLBACK(&Transfer::on_certificate),
                     this);
    g_signal_connect(message_.get(), "network-event", G_CALLBACK(&Transfer::on_network_event),
                     this);
    cancellable_.reset(g_cancellable_new());
    // Until the connection completes, the connect limit applies; on_network_event, on_sent and
    // each received chunk then switch to the idle limit.
    extend_deadline(options_.connect_timeout);
    watchdog_.reset(g_timeout_source_new(kWatchdogPeriodMs));
    g_source_set_callback(watchdog_.get(), &Transfer::on_watchdog, this, nullptr);
    g_source_attach(watchdog_.get(), context);
    soup_session_send_async(session_.get(), message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(),
                            &Transfer::on_sent, this);
    return std::nullopt;
  }

  void finish(MaybeFailure result) {
    finished_ = true;
    result_ = std::move(result);
    if (loop_) g_main_loop_quit(loop_.get());
  }

  void extend_deadline(std::chrono::milliseconds from_now) {
    deadline_us_ = g_get_monotonic_time() +
                   std::chrono::duration_cast<std::chrono::microseconds>(from_now).count();
  }

  void stop_watchdog() { watchdog_.reset(); }

  static gboolean on_watchdog(gpointer self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    // The source keeps running after cancelling; it lives until stop_watchdog destroys it after
    // the loop has ended.
    if (g_get_monotonic_time() < self->deadline_us_) return G_SOURCE_CONTINUE;
    g_cancellable_cancel(self->cancellable_.get());
    return G_SOURCE_CONTINUE;
  }

  // Only the certificate the test build was told to trust is accepted in
  // addition to the system's, and only for being self-issued.
  static gboolean on_certificate(SoupMessage*, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors, gpointer self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    // Any other error flag, or unknown CA combined with another flag, rejects the certificate even
    // when it matches the trusted one.
    return self->trusted_ && errors == G_TLS_CERTIFICATE_UNKNOWN_CA &&
           g_tls_certificate_is_same(certificate, self->trusted_.get());
  }

  static void on_network_event(SoupMessage*, GSocketClientEvent event, GIOStream*,
                               gpointer self_ptr) {
    // Connected (and TLS done): from here on only silence counts.
    if (event == G_SOCKET_CLIENT_COMPLETE)
      static_cast<Transfer*>(self_ptr)->extend_deadline(
          static_cast<Transfer*>(self_ptr)->options_.idle_timeout);
  }

  static void on_sent(GObject* session, GAsyncResult* result, gpointer self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    // A cancelled or failed send yields no stream, so time-outs and TLS refusals both end here as
    // "network".
    self->body_.reset(soup_session_send_finish(SOUP_SESSION(session), result, nullptr));
    if (!self->body_) return self->finish(network());
    guint status = soup_message_get_status(self->message_.get());
    // A 404 answer ends as "HTTP 404", and no destination file is opened for it.
    if (status < 200 || status > 299)
      return self->finish(Failure{"HTTP " + std::to_string(status)});

    auto* headers = soup_message_get_response_headers(self->message_.get());
    std::uint64_t total = 0;
    // Without a Content-Length, for instance with a chunked body, the total stays 0 and the
    // reporter is created with it.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
      total = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
    self->reporter_.emplace(total);

    // Opened only after a 2xx status, so a refused request leaves an existing destination
    // untouched.
    self->file_ = UniqueFd(
        ::open(self->destination_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!self->file_) return self->finish(Failure{"storage"});
    self->extend_deadline(self->options_.idle_timeout);
    self->read_next();
  }

  void read_next() {
    g_input_stream_read_bytes_async(body_.get(), kReadSize, G_PRIORITY_DEFAULT, cancellable_.get(),
                                    &Transfer::on_read, this);
  }

  static void on_read(GObject* stream, GAsyncResult* result, gpointer self_ptr) {
    auto* self = static_cast<Transfer*>(self_ptr);
    GBytesPtr bytes(g_input_stream_read_bytes_finish(G_INPUT_STREAM(stream), result, nullptr));
    // Read errors, including the watchdog's cancellation, end as "network"; what was already
    // written stays in the file.
    if (!bytes) return self->finish(network());
    gsize size = 0;
    auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes.get(), &size));
    // An empty chunk marks the end of the body; the close result is checked because a failed close
    // can mean the data did not reach the file.
    if (size == 0) {
      if (!self->file_.close()) return self->finish(Failure{"storage"});
      return self->finish(std::nullopt);
    }
    if (!write_all(self->file_.get(), data, size)) return self->finish(Failure{"storage"});
    self->extend_deadline(self->options_.idle_timeout);
    // reporter_ is always set here, because reads start only from on_sent after emplace; when add
    // returns no event for a chunk, nothing is emitted.
    if (auto event = self->reporter_->add(size); event && self->progress_) self->progress_(*event);
    self->read_next();
  }

  // References into download_to_file's arguments, which stay valid because Transfer lives only for
  // that call.
  const std::string& url_;
  const std::filesystem::path& destination_;
  const DownloadOptions& options_;
  const ProgressSink& progress_;

  GObjectPtr<SoupSession> session_;
  GObjectPtr<SoupMessage> message_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GTlsCertificate> trusted_;
  GObjectPtr<GInputStream> body_;
  GSourcePtr watchdog_;
  GMainLoopPtr loop_;
  UniqueFd file_;
  std::optional<ProgressReporter> reporter_;
  // Monotonic microseconds, the unit of g_get_monotonic_time.
  gint64 deadline_us_ = 0;
  bool finished_ = false;
  MaybeFailure result_;
};

}  // namespace

MaybeFailure download_to_file(const std::string& url, const std::filesystem::path& destination,
                              const DownloadOptions& options, const ProgressSink& progress) {
  Transfer transfer(url, destination, options, progress);
  return transfer.run();
}

}  // namespace ondeo::update
