/** A loopback HTTP server with fixed routes, for pages and files the tests need. */
import { createServer, type Server } from "node:http";

export interface Route {
  type: string;
  body: string | Buffer;
}

export class LoopbackServer {
  private constructor(
    private readonly server: Server,
    readonly origin: string,
  ) {}

  static async start(routes: Record<string, Route>): Promise<LoopbackServer> {
    const server = createServer((request, response) => {
      const route = routes[new URL(request.url ?? "/", "http://x").pathname];
      if (!route) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "content-type": route.type }).end(route.body);
    });
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
    const address = server.address();
    const port = typeof address === "object" && address ? address.port : 0;
    return new LoopbackServer(server, `http://127.0.0.1:${port}`);
  }

  close(): Promise<void> {
    return new Promise((resolve) => this.server.close(() => resolve()));
  }
}
