"""The document check holds a document's backticked names to the tree: paths must
exist, a file named alone must be some file's name, and every identifier of a name must
occur in the sources; spans with spaces or wildcards are no names."""
import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-doc-names.py")

TREE = {
    "app/MainReply.cpp": "void TMain_Form::ApplyReply(const TModbusReply& Reply) { Grid->Repaint(); }\n",
    "grid/BaseGrid.h": "void SetCells(int ACol, int ARow);\n",
}


class CheckDocNames(unittest.TestCase):
    def check(self, line):
        root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
        self.addCleanup(shutil.rmtree, root, True)
        for name, text in dict(TREE, **{"DOC.md": "# Map\n" + line + "\n"}).items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run(["python3", SCRIPT, "--root", root, "DOC.md"], capture_output=True, text=True,
                              timeout=60)

    def test_only_names_the_tree_holds_pass(self):
        cases = [  # the document's line, whether it passes
            ("`TMain_Form::ApplyReply` (`app/MainReply.cpp`) → `SetCells`", True),
            ("`Grid->Repaint()` in `MainReply.cpp`, `grid/`", True),
            ("`make test`, `VerObj*`, `TSet<E>`", True),  # no names
            ("`DeliverReply` (`app/MainReply.cpp`)", False),
            ("`TMain_Form::TakeReply`", False),
            ("`app/MainTCP.cpp`", False),
            ("`MainTCP.cpp`", False),
        ]
        for line, passes in cases:
            with self.subTest(line=line):
                done = self.check(line)
                self.assertEqual(done.returncode, 0 if passes else 1, done.stdout + done.stderr)
                if not passes:
                    self.assertIn("DOC.md:2: ", done.stdout)


if __name__ == "__main__":
    unittest.main()
