// The unit that makes the tests' precompiled header (its headers are listed where the
// tests' build is set up); it holds no code of its own.
