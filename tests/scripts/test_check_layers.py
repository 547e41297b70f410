"""The layer check takes the layering from the build's link lists: an include is allowed
when the including folder's library links the included folder's, directly or through
others, and is reported otherwise."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")

# A small tree of three layers, linked the two ways the build states a dependency; a
# comment naming a library links nothing.
CMAKE_FILES = {
    "CMakeLists.txt": "set(SOURCE_FOLDERS\n  platform/low grid\n  app)\n",
    "platform/low/CMakeLists.txt": "project_library(low)\n",
    "grid/CMakeLists.txt": "project_library(grid DEPS low)  # not app_work\n",
    "app/CMakeLists.txt": "add_library(app_work STATIC A.cpp)\ntarget_link_libraries(app_work PUBLIC grid)\n",
}


class CheckLayers(unittest.TestCase):
    def check(self, path, include):
        root = tempfile.mkdtemp(dir=os.environ.get("TMPDIR"))
        self.addCleanup(shutil.rmtree, root, True)
        for name, text in CMAKE_FILES.items():
            os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        with open(os.path.join(root, path), "w") as f:
            f.write('#pragma once\n#include <vector>\n#include "%s"\n' % include)
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, timeout=60)

    def test_an_include_passes_only_when_its_layer_is_linked(self):
        cases = [  # file, what it includes, allowed
            ("app/A.cpp", "grid/G.h", True),           # linked through target_link_libraries
            ("app/A.cpp", "platform/low/L.h", True),   # linked through grid
            ("grid/G.h", "platform/low/L.h", True),    # linked through DEPS
            ("grid/G.h", "grid/Other.h", True),        # its own layer
            ("grid/G.h", "app/A.h", False),            # only a comment names the library
            ("platform/low/L.h", "grid/G.h", False),   # a layer above
        ]
        for path, include, allowed in cases:
            with self.subTest(path=path, include=include):
                done = self.check(path, include)
                self.assertEqual(done.returncode, 0 if allowed else 1, done.stdout + done.stderr)
                if not allowed:
                    self.assertIn(f"{path}:3: ", done.stdout)
                    self.assertIn(include, done.stdout)


if __name__ == "__main__":
    unittest.main()
