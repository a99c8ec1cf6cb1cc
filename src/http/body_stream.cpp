#include "http/body_stream.h"

#include <cstring>
#include <deque>

namespace ondeo::http {
namespace {

// WebKit reads a scheme response 8 KiB at a time; reading ahead in large
// blocks lets most of those reads complete from memory instead of each one
// being a separate read of the connection.
constexpr gsize kReadAheadBlock = 256 * 1024;
constexpr gsize kReadAheadLow = 512 * 1024;  // start the next block below this

struct BodyStream {
  GInputStream parent;
  GInputStream* body;
  GCancellable* cancellable;
  // Read ahead from `body`, not yet handed to the reader.
  std::deque<GBytes*>* blocks;
  gsize first_offset;  // bytes of blocks->front() already handed out
  gsize buffered;
  gboolean reading_ahead;
  int priority;     // the reader's, used for reading ahead too
  gboolean at_end;  // `body` reported its end
  GError* error;    // `body` failed; reported once the buffer is drained
  // The reader's read waiting for the block being read ahead.
  GTask* waiting;
  void* waiting_buffer;
  gsize waiting_count;
  GCancellable* waiting_cancellable;
  gulong waiting_forward;
};
struct BodyStreamClass {
  GInputStreamClass parent_class;
};

GType body_stream_get_type();
#define ONDEO_BODY_STREAM(o) (G_TYPE_CHECK_INSTANCE_CAST((o), body_stream_get_type(), BodyStream))

G_DEFINE_TYPE(BodyStream, body_stream, G_TYPE_INPUT_STREAM)

void body_stream_init(BodyStream* self) {
  self->blocks = new std::deque<GBytes*>();
  self->priority = G_PRIORITY_DEFAULT;
}

void body_stream_finalize(GObject* object) {
  auto* self = ONDEO_BODY_STREAM(object);
  for (GBytes* block : *self->blocks) g_bytes_unref(block);
  delete self->blocks;
  g_clear_error(&self->error);
  g_clear_object(&self->body);
  g_clear_object(&self->cancellable);
  G_OBJECT_CLASS(body_stream_parent_class)->finalize(object);
}

// Copies up to `count` buffered bytes into `buffer`.
gsize take_buffered(BodyStream* self, void* buffer, gsize count) {
  gsize copied = 0;
  auto* out = static_cast<guint8*>(buffer);
  while (copied < count && !self->blocks->empty()) {
    GBytes* front = self->blocks->front();
    gsize size = 0;
    const auto* data = static_cast<const guint8*>(g_bytes_get_data(front, &size));
    gsize n = std::min(count - copied, size - self->first_offset);
    std::memcpy(out + copied, data + self->first_offset, n);
    copied += n;
    self->first_offset += n;
    if (self->first_offset == size) {
      g_bytes_unref(front);
      self->blocks->pop_front();
      self->first_offset = 0;
    }
  }
  self->buffered -= copied;
  return copied;
}

// Answers a read from what is known: buffered bytes, else the failure, else the end.
void answer(BodyStream* self, GTask* task, void* buffer, gsize count) {
  if (self->buffered > 0) {
    g_task_return_int(task, static_cast<gssize>(take_buffered(self, buffer, count)));
  } else if (self->error) {
    g_task_return_error(task, g_error_copy(self->error));
  } else {
    g_task_return_int(task, 0);
  }
}

void read_ahead(BodyStream* self);

void on_block(GObject* source, GAsyncResult* result, gpointer data) {
  auto* self = ONDEO_BODY_STREAM(data);  // holds a reference until here
  self->reading_ahead = FALSE;
  GError* error = nullptr;
  GBytes* block = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (error) {
    self->error = error;
  } else if (g_bytes_get_size(block) == 0) {
    self->at_end = TRUE;
    g_bytes_unref(block);
  } else {
    self->buffered += g_bytes_get_size(block);
    self->blocks->push_back(block);
  }
  if (self->waiting) {
    GTask* task = self->waiting;
    self->waiting = nullptr;
    if (self->waiting_cancellable) {
      g_cancellable_disconnect(self->waiting_cancellable, self->waiting_forward);
      g_clear_object(&self->waiting_cancellable);
    }
    answer(self, task, self->waiting_buffer, self->waiting_count);
    g_object_unref(task);
  }
  if (g_input_stream_is_closed(G_INPUT_STREAM(self)))
    g_input_stream_close(self->body, nullptr, nullptr);  // close_fn left it to us
  else
    read_ahead(self);
  g_object_unref(self);
}

void read_block(BodyStream* self) {
  self->reading_ahead = TRUE;
  g_input_stream_read_bytes_async(self->body, kReadAheadBlock, self->priority, self->cancellable,
                                  on_block, g_object_ref(self));
}

void read_ahead(BodyStream* self) {
  if (self->reading_ahead || self->at_end || self->error || self->buffered >= kReadAheadLow) return;
  read_block(self);
}

void forward_cancel(GCancellable*, gpointer request_cancellable) {
  g_cancellable_cancel(G_CANCELLABLE(request_cancellable));
}

// The reader's cancellable (WebKit's, when the page aborts) cancels the
// whole request: the page no longer wants this body.
void read_async(GInputStream* stream, void* buffer, gsize count, int priority, GCancellable* caller,
                GAsyncReadyCallback callback, gpointer data) {
  auto* self = ONDEO_BODY_STREAM(stream);
  GTask* task = g_task_new(stream, nullptr, callback, data);
  // Answers from the buffer come back at the reader's priority; at a higher
  // one they would starve the reader's own messages (WebKit's stop among them).
  g_task_set_priority(task, priority);
  self->priority = priority;
  // A reader that gave up gets no more data, even from the buffer.
  GError* cancelled = nullptr;
  if (g_cancellable_set_error_if_cancelled(caller, &cancelled)) {
    g_cancellable_cancel(self->cancellable);
    g_task_return_error(task, cancelled);
    g_object_unref(task);
    return;
  }
  if (self->buffered > 0 || self->at_end || self->error) {
    answer(self, task, buffer, count);
    g_object_unref(task);
    read_ahead(self);
    return;
  }
  self->waiting = task;
  self->waiting_buffer = buffer;
  self->waiting_count = count;
  if (caller) {
    self->waiting_cancellable = G_CANCELLABLE(g_object_ref(caller));
    self->waiting_forward = g_cancellable_connect(caller, G_CALLBACK(forward_cancel),
                                                  g_object_ref(self->cancellable), g_object_unref);
  }
  read_ahead(self);
}

gssize read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

// Blocking reads (not used by the page's paths) go straight to the body
// once the read-ahead buffer is empty.
gssize read_fn(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = ONDEO_BODY_STREAM(stream);
  if (self->buffered > 0) return static_cast<gssize>(take_buffered(self, buffer, count));
  if (self->error) {
    if (error) *error = g_error_copy(self->error);
    return -1;
  }
  if (self->at_end) return 0;
  if (self->reading_ahead) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PENDING, "A read is already running");
    return -1;
  }
  gssize n = g_input_stream_read(self->body, buffer, count, self->cancellable, error);
  if (n == 0) self->at_end = TRUE;
  return n;
}

// Closing before the end cancels first, so libsoup drops the connection
// rather than reading the rest of a body that may never end.
// libsoup closes a body it has not finished by reading the rest, blocking, so
// it can reuse the connection; a live stream never ends. A read under the
// cancelled cancellable fails instead and makes libsoup drop the connection;
// on_block closes the body once that read is over.
gboolean close_fn(GInputStream* stream, GCancellable*, GError**) {
  auto* self = ONDEO_BODY_STREAM(stream);
  if (self->at_end || self->error) {
    if (!self->reading_ahead) g_input_stream_close(self->body, nullptr, nullptr);
    return TRUE;
  }
  g_cancellable_cancel(self->cancellable);
  if (!self->reading_ahead) read_block(self);
  return TRUE;
}

// Closing is quick (see close_fn), so it runs here instead of on a GIO worker
// thread, which must never touch libsoup's objects.
void close_async(GInputStream* stream, int, GCancellable*, GAsyncReadyCallback callback,
                 gpointer data) {
  GTask* task = g_task_new(stream, nullptr, callback, data);
  close_fn(stream, nullptr, nullptr);
  g_task_return_boolean(task, TRUE);
  g_object_unref(task);
}

gboolean close_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_boolean(G_TASK(result), error);
}

void body_stream_class_init(BodyStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = body_stream_finalize;
  auto* stream_class = G_INPUT_STREAM_CLASS(klass);
  stream_class->read_fn = read_fn;
  stream_class->read_async = read_async;
  stream_class->read_finish = read_finish;
  stream_class->close_fn = close_fn;
  stream_class->close_async = close_async;
  stream_class->close_finish = close_finish;
}

}  // namespace

GObjectPtr<GInputStream> make_body_stream(GInputStream* body, GCancellable* cancellable) {
  auto* self = ONDEO_BODY_STREAM(g_object_new(body_stream_get_type(), nullptr));
  self->body = G_INPUT_STREAM(g_object_ref(body));
  self->cancellable = G_CANCELLABLE(g_object_ref(cancellable));
  return GObjectPtr<GInputStream>(G_INPUT_STREAM(self));
}

}  // namespace ondeo::http
