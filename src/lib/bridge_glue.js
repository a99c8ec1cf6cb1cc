// Runs in the host's private script world, in the top frame of the
// application's own origin only. It is the one holder of the message handler:
// page scripts reach the host through DOM events on `document`, and frames of
// other origins never get a script in this world, so they cannot reach it.
//
// Wire format between the page and this glue (text, to stay cheap across worlds):
//   "ondeo:request"  detail = "<id>\n<request JSON>"
//   "ondeo:reply"    detail = "<id>\n<reply JSON>"
//   "ondeo:event"    detail = "<event JSON>"   (dispatched by the host)
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const host = handlers && handlers.ondeo;
  if (!host) return;

  const answer = (id, replyText) => {
    document.dispatchEvent(new CustomEvent("ondeo:reply", { detail: id + "\n" + replyText }));
  };

  document.addEventListener("ondeo:request", (event) => {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    const cut = detail.indexOf("\n");
    if (cut <= 0) return;
    const id = detail.slice(0, cut);
    host.postMessage(detail.slice(cut + 1)).then(
      (replyText) => answer(id, String(replyText)),
      (error) => answer(id, JSON.stringify({ ok: false, error: String(error && error.message ? error.message : error) })),
    );
  });
})();
