export function App() {
  return (
    <main data-testid="app-ready" style={{ fontFamily: "sans-serif", color: "#eee", background: "#111", height: "100vh", display: "grid", placeItems: "center" }}>
      <h1>Ondeo</h1>
    </main>
  );
}
