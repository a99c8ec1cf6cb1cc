/*
 * Registers the window.* commands: a table of read-only queries plus window.set_fullscreen. Each
 * command asks the window callback for the current window at call time. It fails with "Window
 * unavailable" when the callback returns null, as it does after the window is destroyed. Sizes and
 * positions are reported in physical pixels, the logical value times the scale factor.
 */
#include "window_service.h"

#include <gtk/gtk.h>

#include <string>

#include "identity.h"

namespace ondeo {
namespace {

// A GTK window has no GdkWindow until it is realized; before that, every state reads false.
bool has_state(GtkWindow* window, GdkWindowState flag) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  return surface && (gdk_window_get_state(surface) & flag);
}

// A 640×480 allocation at scale factor 2 reports 1280×960.
Json physical_size(GtkWidget* widget) {
  const int scale = gtk_widget_get_scale_factor(widget);
  return {{"width", gtk_widget_get_allocated_width(widget) * scale},
          {"height", gtk_widget_get_allocated_height(widget) * scale}};
}

using Query = std::function<Json(GtkWindow*)>;

struct QueryRow {
  const char* name;
  Query query;
};

// Built once, on the first call, and shared by all registrations.
const std::vector<QueryRow>& read_only_queries() {
  static const std::vector<QueryRow> rows = {
      {"is_fullscreen",
       [](GtkWindow* w) { return Json(has_state(w, GDK_WINDOW_STATE_FULLSCREEN)); }},
      {"is_maximized", [](GtkWindow* w) { return Json(bool(gtk_window_is_maximized(w))); }},
      {"is_minimized", [](GtkWindow* w) { return Json(has_state(w, GDK_WINDOW_STATE_ICONIFIED)); }},
      {"is_focused", [](GtkWindow* w) { return Json(bool(gtk_window_is_active(w))); }},
      {"is_visible", [](GtkWindow* w) { return Json(bool(gtk_widget_is_visible(GTK_WIDGET(w)))); }},
      {"is_decorated", [](GtkWindow* w) { return Json(bool(gtk_window_get_decorated(w))); }},
      {"is_resizable", [](GtkWindow* w) { return Json(bool(gtk_window_get_resizable(w))); }},
      {"scale_factor",
       [](GtkWindow* w) { return Json(gtk_widget_get_scale_factor(GTK_WIDGET(w))); }},
      {"title", [](GtkWindow* w) { return Json(std::string(gtk_window_get_title(w) ?: "")); }},
      {"label", [](GtkWindow*) { return Json(std::string(window_config::kLabel)); }},
      {"inner_size",
       [](GtkWindow* w) {
         // Measures the window's child, which leaves out anything the window draws around it; with
         // no child, the window itself is measured.
         GtkWidget* content = gtk_bin_get_child(GTK_BIN(w));
         return physical_size(content ? content : GTK_WIDGET(w));
       }},
      {"outer_size",
       [](GtkWindow* w) {
         const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
         GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
         // Before realization there are no frame extents, so the allocation is reported instead.
         if (!surface) return physical_size(GTK_WIDGET(w));
         GdkRectangle frame;
         // Frame extents include the window manager's decorations.
         gdk_window_get_frame_extents(surface, &frame);
         return Json{{"width", frame.width * scale}, {"height", frame.height * scale}};
       }},
      {"outer_position",
       [](GtkWindow* w) {
         const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
         GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w));
         // An unrealized window reports position 0, 0.
         GdkRectangle frame{0, 0, 0, 0};
         if (surface) gdk_window_get_frame_extents(surface, &frame);
         return Json{{"x", frame.x * scale}, {"y", frame.y * scale}};
       }},
  };
  return rows;
}

}  // namespace

void register_window_service(CommandTable& table, std::function<GtkWindow*()> window) {
  for (const auto& row : read_only_queries()) {
    // Each command is named "window." plus the row name, e.g. window.is_maximized, and declares no
    // arguments.
    table.add({std::string("window.") + row.name,
               {},
               [window, query = row.query](const Json&, Respond respond) {
                 GtkWindow* current = window();
                 respond(current ? Reply::ok(query(current)) : Reply::fail("Window unavailable"));
               }});
  }
  table.add({"window.set_fullscreen",
             {{"fullscreen", ArgType::Bool}},
             [window](const Json& args, Respond respond) {
               GtkWindow* current = window();
               if (!current) return respond(Reply::fail("Window unavailable"));
               if (args["fullscreen"].get<bool>())
                 gtk_window_fullscreen(current);
               else
                 gtk_window_unfullscreen(current);
               // Replies once the request is made; the window manager applies it later, so
               // is_fullscreen may still report the old state right after.
               respond(Reply::ok());
             }});
}

}  // namespace ondeo
