// Programs for node (the test suites, the manifest writer) see node's environment through getenv:
// emscripten gives them a fixed one of its own otherwise.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  Object.assign(ENV, process.env);
});
