"""The fuzz run goes through every target: one that finds something neither stops the
run nor hides another's find, and the run fails at the end naming all of them."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "run-fuzz.sh")

# A stand-in for a libFuzzer target: notes that it ran and with which runs and folders;
# one that "finds" something keeps the input under the artifact prefix and fails.
TARGET = """#!/bin/sh
echo "$0 $*" >> "{log}"
{find}
exit 0
"""
FIND = """for a in "$@"; do case "$a" in -artifact_prefix=*) p=${{a#-artifact_prefix=}};; esac; done
printf 'bad' > "${{p}}crash-{name}"
exit 1"""


class RunFuzz(unittest.TestCase):
    def run_targets(self, finders, names=("alpha", "beta", "gamma")):
        root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
        self.addCleanup(shutil.rmtree, root, True)
        targets, corpus, found = (os.path.join(root, d) for d in ("bin", "corpus", "found"))
        os.makedirs(targets)
        log = os.path.join(root, "ran.log")
        for name in names:
            os.makedirs(os.path.join(corpus, name))
            path = os.path.join(targets, "fuzz_" + name)
            with open(path, "w") as f:
                f.write(TARGET.format(log=log, find=FIND.format(name=name) if name in finders else ""))
            os.chmod(path, 0o755)
        done = subprocess.run(["bash", SCRIPT, targets, corpus, found, "77"],
                              capture_output=True, text=True, timeout=60)
        with open(log) as f:
            self.lines = f.read().splitlines()
        ran = [line.split()[0].rsplit("fuzz_", 1)[1] for line in self.lines]
        return done, ran, found

    def test_every_target_runs_and_every_find_is_named(self):
        done, ran, found = self.run_targets({"alpha", "gamma"})
        self.assertEqual(ran, ["alpha", "beta", "gamma"])
        self.assertEqual(done.returncode, 1)
        report = done.stdout[done.stdout.index("found something"):]
        self.assertIn("alpha", report)
        self.assertIn("gamma", report)
        self.assertNotIn("beta", report)
        self.assertIn(os.path.join(found, "alpha-crash-alpha"), report)
        self.assertIn(os.path.join(found, "gamma-crash-gamma"), report)

    def test_a_run_without_finds_passes_the_runs_and_corpus_on(self):
        done, ran, found = self.run_targets(set(), names=("alpha",))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(ran, ["alpha"])
        arguments = self.lines[0].split()[1:]
        self.assertIn("-runs=77", arguments)
        self.assertEqual(arguments[-2:], [os.path.join(found, "alpha"),
                                          os.path.join(os.path.dirname(found), "corpus", "alpha")])
        self.assertNotIn("found something", done.stdout)


if __name__ == "__main__":
    unittest.main()
