// The start-up steps that follow hydration (device sync, update check, the first-run guide,
// the viewer chooser, the track prompt, the last-channel start) register here as they are
// built; the shell runs them once, in registration order, after the state was restored.

export type StartupTask = () => void;

const tasks: StartupTask[] = [];
let started = false;

export function registerStartupTask(task: StartupTask): void {
  tasks.push(task);
  if (started) task();
}

export function runStartupTasks(): void {
  if (started) return;
  started = true;
  for (const task of tasks) task();
}
