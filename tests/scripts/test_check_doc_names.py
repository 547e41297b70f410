"""The document check holds a document's backticked names to the tree: paths must
exist, a file named alone must be some file's name, and every identifier of a name must
occur in the sources; spans with spaces or wildcards are no names. A name given with its
file must be defined there, not merely used, and so must a hop of a road of calls (`A` →
`B` (`file`)) that has no file of its own before the next hop's; so must a name a header's
opening comment gives in parentheses after the file that holds it."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-doc-names.py")

TREE = {
    "app/MainReply.cpp": "struct TModbusReply;\n"
                         "void TMain_Form::ApplyReply(const TModbusReply& Reply) {\n"
                         "    Grid->Repaint();\n"
                         "    Grid->SetCells(1, 2, Text);\n"
                         "    if (Reply.Ok) FinishReply(Reply);\n"
                         "}\n",
    "app/Work.h": "struct TModbusReply {\n    bool Ok = false;\n};\nextern TMBTCPIPArgs MBTCPIPArgs;\n",
    "grid/BaseGrid.h": "class TBaseGrid {\n    void SetCells(int ACol, int ARow);\n    TRect FFrame;\n};\n",
    "platform/rtl/Exceptions.h": "RTL_EXCEPTION_CLASS(EWriteError, EStreamError)\n",
}


class CheckDocNames(unittest.TestCase):
    def check(self, text, root=None, tree=TREE):
        if root is None:
            root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
            self.addCleanup(shutil.rmtree, root, True)
            for name, source in tree.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                    f.write(source)
        document = tempfile.NamedTemporaryFile("w", suffix=".md", dir=os.environ.get("TMPDIR"), delete=False,
                                               encoding="utf-8")
        self.addCleanup(os.remove, document.name)
        with document:
            document.write(text)
        # A run over the repository's tree takes seconds, many times that on a busy machine.
        return subprocess.run([sys.executable, SCRIPT, "--root", root, document.name], capture_output=True, text=True,
                              timeout=600)

    def check_cases(self, cases, complaint):
        """Each case's text, under a title line, passes or fails with the complaint."""
        for text, passes in cases:
            with self.subTest(text=text):
                done = self.check("# Map\n" + text + "\n")
                self.assertEqual(done.returncode, 0 if passes else 1, done.stdout + done.stderr)
                if not passes:
                    self.assertRegex(done.stdout, r"\.md:[23]: `[^`]+` " + complaint)

    def test_only_names_the_tree_holds_pass(self):
        cases = [  # the document's line, whether it passes
            ("`TMain_Form::ApplyReply` (`app/MainReply.cpp`) → `SetCells`", True),
            ("`Grid->Repaint()` in `MainReply.cpp`, `grid/`", True),
            ("`make test`, `VerObj*`, `TSet<E>`", True),  # no names
            ("`DeliverReply`", False),
            ("`TMain_Form::TakeReply`", False),
            ("`app/MainTCP.cpp`", False),
            ("`MainTCP.cpp`", False),
        ]
        self.check_cases(cases, "names nothing in the tree")

    def test_a_name_given_with_its_file_is_defined_there(self):
        cases = [  # the document's line, whether it passes
            ("`TMain_Form::ApplyReply` (`app/MainReply.cpp`)", True),
            ("`ApplyReply` and `TModbusReply` (`app/MainReply.cpp`)", False),  # declared ahead only
            ("`TModbusReply`, `MBTCPIPArgs` and `Ok` (`app/Work.h`)", True),
            ("`SetCells` (declared in `grid/BaseGrid.h`), `TBaseGrid::SetCells` in `BaseGrid.h`", True),
            ("`FFrame`, `grid/BaseGrid.h`", True),
            ("`SetCells` (`app/MainReply.cpp`)", False),  # called there
            ("`FinishReply` in `MainReply.cpp`", False),
            ("`Repaint`, `app/MainReply.cpp`", False),
            ("`TBaseGrid::SetCells` (`app/Work.h`)", False),
            ("`TMain_Form::SetCells` (`grid/BaseGrid.h`)", False),  # another class's
            ("`ApplyReply` (see `app/MainReply.cpp`) and `SetCells`\n(`grid/BaseGrid.h`)", True),
            ("`EWriteError` (`platform/rtl/Exceptions.h`)", True),  # an exception class of the macro
            ("`EStreamError` (`platform/rtl/Exceptions.h`)", False),  # only its base there
        ]
        self.check_cases(cases, "is not defined in")

    def test_the_hops_of_a_road_without_a_file_are_in_the_next_hops_file(self):
        cases = [  # the document's line, whether it passes
            ("`TMain_Form::ApplyReply` (`app/MainReply.cpp`) →\n`TBaseGrid::SetCells` (`grid/BaseGrid.h`)", True),
            ("`ApplyReply` (`app/MainReply.cpp`) → `Repaint`", True),  # the road goes on unplaced
            ("`TMain_Form::ApplyReply` → `SetCells` (`grid/BaseGrid.h`)", False),
            ("`ApplyReply` (`app/MainReply.cpp`) → `Repaint` → `SetCells` (`grid/BaseGrid.h`)", False),
            ("`ApplyReply` → `FinishReply`, from `SetCells` (`grid/BaseGrid.h`)", True),  # no road to the file
        ]
        self.check_cases(cases, "is not defined in")

    def test_a_headers_map_holds_the_names_it_gives_to_their_files(self):
        sources = {
            "app/FormCharts.cpp": "void TForm::ShowMarks() {}\nvoid TForm::Marks_GroupChange(int Index) {}\n",
            "app/FormView.cpp": "void TForm::MakeSide() {\n    ShowMarks();\n}\n",
            "grid/Other.cpp": "void Sort_Rows() {}\n",
        }
        cases = [  # the header's map, whether it passes
            ("//   FormCharts.cpp (the marks in ShowMarks, the group's Marks_GroupChange),\n"
             "//     FormView.cpp (the side column, MakeSide)", True),
            ("//   FormView.cpp (the side column, the marks group's Marks_GroupChange)", False),
            ("//   FormView.cpp (MakeSide), Other.cpp (Sort_Rows), cairo.h, Form*.cpp", True),
            ("//   FormGone.cpp (the side column)", False),
            ("//   FormView.cpp (the side column)\nclass TForm;\n// FormView.cpp (ShowMarks)", True),  # after code
        ]
        for header, passes in cases:
            with self.subTest(header=header):
                tree = dict(TREE, **sources)
                tree["app/Form.h"] = "#pragma once\n// The window; its sources:\n" + header + "\n"
                done = self.check("# Map\n", tree=tree)
                self.assertEqual(done.returncode, 0 if passes else 1, done.stdout + done.stderr)
                if not passes:
                    self.assertRegex(done.stdout, r"^app/Form\.h:3: `(Marks_GroupChange|FormGone\.cpp)` ")

    def test_the_map_fails_with_a_name_moved_to_a_file_that_only_uses_it(self):
        with open(os.path.join(ROOT, "ARCHITECTURE.md"), encoding="utf-8") as f:
            map_text = f.read()
        self.assertEqual(self.check(map_text, root=ROOT).returncode, 0)
        moves = [  # a name the map gives with its file, and a file that calls it
            ("TakeReply", "app/MainReply.cpp", "app/MainUDP.cpp"),
            ("TMain_Form::ClientPollError", "app/MainHandOffs.cpp", "app/MainFailure.cpp"),
            ("PresentPainted", "platform/win/Painting.cpp", "platform/backend/x11/X11Presenter.cpp"),
        ]
        for name, file, wrong in moves:
            with self.subTest(name=name):
                pattern = rf"(`{re.escape(name)}`\s+\(`){re.escape(file)}`"
                moved, count = re.subn(pattern, rf"\g<1>{wrong}`", map_text)
                self.assertEqual(count, 1, "the map gives the name with its file once")
                done = self.check(moved, root=ROOT)
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(f"`{name}` is not defined in `{wrong}`", done.stdout)


if __name__ == "__main__":
    unittest.main()
