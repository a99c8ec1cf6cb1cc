/*
 * Builds the application's single window: a WebKit context with its own data and cache directories
 * and the asset scheme, a web view carrying the command bridge, and a GTK window around the view.
 * It then loads the start page. EventHub delivery is pointed at the view and cleared again in
 * on_destroy. on_destroy also nulls window_ and view_, so present() and the destructor skip a
 * window GTK already destroyed.
 */
#include "main_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "asset_server.h"
#include "bridge.h"
#include "identity.h"
#include "info_services.h"
#include "lifecycle.h"
#include "paths.h"

namespace ondeo {
namespace {

// Web view storage lives under "<data>/webview" and "<cache>/webview"; the asset scheme is
// installed on the context before any view uses it.
GObjectPtr<WebKitWebContext> create_context() {
  const auto& dirs = user_dirs();
  const std::string data = dirs.data + "/webview";
  const std::string cache = dirs.cache + "/webview";
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  install_asset_scheme(context.get());
  return context;
}

GObjectPtr<WebKitSettings> create_settings() {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_webgl(settings.get(), TRUE);
  webkit_settings_set_enable_page_cache(settings.get(), TRUE);
  webkit_settings_set_user_agent(settings.get(), std::string(identity::kUserAgent).c_str());
  // Web Audio is on by default in this WebKit and no longer switchable.
  return settings;
}

// For each WebDriver session, reports the product name and version 1.2.0 and answers
// create-web-view with the existing view, so a session never opens a second one.
void enable_automation(WebKitWebContext* context, WebKitWebView* view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(
      context, "automation-started",
      G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, WebKitWebView* view) {
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, std::string(identity::kProductName).c_str());
        webkit_application_info_set_version(info, 1, 2, 0);
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        // Every session drives the one existing view.
        g_signal_connect(
            session, "create-web-view",
            G_CALLBACK(+[](WebKitAutomationSession*, WebKitWebView* view) { return view; }), view);
      }),
      view);
}

}  // namespace

// Only the presence of the variable counts; its value is not read.
bool started_by_web_driver() { return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr; }

MainWindow::MainWindow(GtkApplication* app, const CommandTable& table, EventHub& events)
    : events_(events), context_(create_context()) {
  const bool automation = started_by_web_driver();
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  GObjectPtr<WebKitSettings> settings = create_settings();
  // is-controlled-by-automation is given at construction, where WebKit takes it.
  view_ = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "user-content-manager", content.get(),
      "settings", settings.get(), "is-controlled-by-automation", automation, nullptr));
  if (automation) enable_automation(context_.get(), view_);
  if (auto* input = webkit_web_view_get_input_method_context(view_))
    webkit_input_method_context_set_enable_preedit(input, FALSE);

  // Installed before the start page loads, so the page's scripts find the bridge from the first
  // load on.
  install_bridge(content.get(), view_, table, page_constants());
  // Captures the raw view pointer; on_destroy clears this callback before the view goes away.
  events_.set_deliver(
      [view = view_](const std::string& event_text) { deliver_event_to_page(view, event_text); });

  // On each committed navigation, reloads included, listeners registered by the previous page are
  // dropped; the new page registers its own.
  g_signal_connect(view_, "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, EventHub* events) {
                     if (event == WEBKIT_LOAD_COMMITTED) events->forget_listeners();
                   }),
                   &events_);
  window_ = GTK_WINDOW(gtk_application_window_new(app));
  // window.close() from the page and WebDriver's "close window" end like the title bar's button.
  g_signal_connect(
      view_, "close",
      G_CALLBACK(+[](WebKitWebView*, GtkWidget* window) { gtk_widget_destroy(window); }), window_);
  gtk_window_set_title(window_, std::string(window_config::kTitle).c_str());
  gtk_window_set_default_size(window_, window_config::kInitialWidth, window_config::kInitialHeight);
  GdkGeometry hints{};
  hints.min_width = window_config::kMinWidth;
  hints.min_height = window_config::kMinHeight;
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window_, TRUE);
  gtk_window_set_decorated(window_, TRUE);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  // Connected before the window is shown, so the first allocation is reported.
  track_size_changes();

  webkit_web_view_load_uri(view_, std::string(identity::kStartPage).c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

// Disconnecting the handlers that carry this first keeps gtk_widget_destroy from running
// on_destroy, and with it lifecycle::window_destroyed, on an object being torn down.
MainWindow::~MainWindow() {
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

void MainWindow::present() {
  if (window_) gtk_window_present(window_);
}

// Delivery stops before the pointers are cleared, and lifecycle is told last, once this object
// holds no widget.
void MainWindow::on_destroy(GtkWindow*, MainWindow* self) {
  self->events_.set_deliver(nullptr);
  self->window_ = nullptr;
  self->view_ = nullptr;
  lifecycle::window_destroyed();
}

// size-allocate fires on every layout, so only a changed size is emitted, in physical pixels:
// 800×600 at scale factor 2 gives 1600×1200. The zero start sizes make the first real allocation
// count.
void MainWindow::track_size_changes() {
  g_signal_connect(view_, "size-allocate",
                   G_CALLBACK(+[](GtkWidget* widget, GdkRectangle* area, MainWindow* self) {
                     if (area->width == self->last_width_ && area->height == self->last_height_)
                       return;
                     self->last_width_ = area->width;
                     self->last_height_ = area->height;
                     const int scale = gtk_widget_get_scale_factor(widget);
                     self->events_.emitter()(
                         "window-resized",
                         Json{{"width", area->width * scale}, {"height", area->height * scale}});
                   }),
                   this);
}

}  // namespace ondeo
