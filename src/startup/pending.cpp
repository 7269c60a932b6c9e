// Placeholders for routines whose modules are not built yet. Each is weak,
// so the real definition replaces it as soon as its module exists; whoever
// writes the real one deletes the placeholder here.
