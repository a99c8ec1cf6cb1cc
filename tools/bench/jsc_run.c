// Runs a script in JavaScriptCore, the engine of the web view, outside any window, so that the
// catalog worker's code can be timed in the engine that runs it. The script gets `print(text)`
// and `now()`: milliseconds of processor time of the whole process (its collector's and
// compiler's threads included), which a busy machine disturbs far less than the clock on the wall.
// Built and run by catalog_worker_steps.ts.
#include <jsc/jsc.h>
#include <stdio.h>
#include <time.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void print_text(const char* text) {
  puts(text);
  fflush(stdout);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  gchar* source = NULL;
  gsize length = 0;
  if (!g_file_get_contents(argv[1], &source, &length, NULL)) return 2;
  JSCContext* context = jsc_context_new();
  JSCValue* print = jsc_value_new_function(context, "print", G_CALLBACK(print_text), NULL, NULL,
                                           G_TYPE_NONE, 1, G_TYPE_STRING);
  jsc_context_set_value(context, "print", print);
  JSCValue* now =
      jsc_value_new_function(context, "now", G_CALLBACK(now_ms), NULL, NULL, G_TYPE_DOUBLE, 0);
  jsc_context_set_value(context, "now", now);
  JSCValue* result = jsc_context_evaluate(context, source, (gssize)length);
  JSCException* exception = jsc_context_get_exception(context);
  if (exception) {
    fprintf(stderr, "%s\n", jsc_exception_report(exception));
    return 1;
  }
  g_object_unref(result);
  g_object_unref(context);
  g_free(source);
  return 0;
}
