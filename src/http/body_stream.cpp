#include "http/body_stream.h"

namespace ondeo::http {
namespace {

struct BodyStream {
  GInputStream parent;
  GInputStream* body;
  GCancellable* cancellable;
  gboolean at_end;
};
struct BodyStreamClass {
  GInputStreamClass parent_class;
};

GType body_stream_get_type();
#define ONDEO_BODY_STREAM(o) (G_TYPE_CHECK_INSTANCE_CAST((o), body_stream_get_type(), BodyStream))

G_DEFINE_TYPE(BodyStream, body_stream, G_TYPE_INPUT_STREAM)

void body_stream_init(BodyStream*) {}

void body_stream_finalize(GObject* object) {
  auto* self = ONDEO_BODY_STREAM(object);
  g_clear_object(&self->body);
  g_clear_object(&self->cancellable);
  G_OBJECT_CLASS(body_stream_parent_class)->finalize(object);
}

gssize read_fn(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto* self = ONDEO_BODY_STREAM(stream);
  gssize n = g_input_stream_read(self->body, buffer, count, self->cancellable, error);
  if (n == 0) self->at_end = TRUE;
  return n;
}

// A read in flight: the caller's cancellable (WebKit's, when the page aborts)
// is forwarded to the request's.
struct PendingRead {
  GTask* task;
  GCancellable* caller;
  gulong forward;
};

void forward_cancel(GCancellable*, gpointer request_cancellable) {
  g_cancellable_cancel(G_CANCELLABLE(request_cancellable));
}

void on_body_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<PendingRead*>(data);
  auto* self = ONDEO_BODY_STREAM(g_task_get_source_object(pending->task));
  GError* error = nullptr;
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
  if (pending->caller) {
    g_cancellable_disconnect(pending->caller, pending->forward);
    g_object_unref(pending->caller);
  }
  if (n == 0) self->at_end = TRUE;
  if (error)
    g_task_return_error(pending->task, error);
  else
    g_task_return_int(pending->task, n);
  g_object_unref(pending->task);
  delete pending;
}

void read_async(GInputStream* stream, void* buffer, gsize count, int priority, GCancellable* caller,
                GAsyncReadyCallback callback, gpointer data) {
  auto* self = ONDEO_BODY_STREAM(stream);
  auto* pending = new PendingRead{g_task_new(stream, nullptr, callback, data), nullptr, 0};
  if (caller) {
    pending->caller = G_CANCELLABLE(g_object_ref(caller));
    pending->forward = g_cancellable_connect(caller, G_CALLBACK(forward_cancel),
                                             g_object_ref(self->cancellable), g_object_unref);
  }
  g_input_stream_read_async(self->body, buffer, count, priority, self->cancellable, on_body_read,
                            pending);
}

gssize read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

// Closing before the end cancels first, so libsoup drops the connection
// rather than reading the rest of a body that may never end.
gboolean close_fn(GInputStream* stream, GCancellable*, GError**) {
  auto* self = ONDEO_BODY_STREAM(stream);
  if (!self->at_end) g_cancellable_cancel(self->cancellable);
  g_input_stream_close(self->body, nullptr, nullptr);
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
