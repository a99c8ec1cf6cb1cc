#include "main_thread.h"

#include <glib.h>

namespace ondeo {

void run_on_main(std::function<void()> task) {
  using Task = std::function<void()>;
  // The destroy notify frees the task even when the loop ends before it ran.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace ondeo

namespace ondeo {

bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace ondeo
