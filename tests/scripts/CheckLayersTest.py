#!/usr/bin/env python3
"""scripts/check-layers over small trees: each case is one file with one include."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

# (rule, file, include, accepted)
CASES = [
    ("core includes its own folder", "src/session/A.cpp", '"session/B.h"', True),
    ("core includes a lower folder", "src/session/A.cpp", '"catalogue/B.h"', True),
    ("core includes a system header", "src/catalogue/A.h", "<string>", True),
    ("core includes a higher folder", "src/catalogue/A.h", '"session/Language.h"', False),
    ("core includes the folder just above", "src/calculation/A.h", '"session/B.h"', False),
    ("core includes a ui folder", "src/session/A.cpp", '"platform/ui/Toast.h"', False),
    ("core includes its own ui folder", "src/session/A.cpp", '"session/ui/Screen.h"', False),
    ("ui includes its own core folder", "src/session/ui/A.cpp", '"session/B.h"', True),
    ("ui includes platform/ui", "src/session/ui/A.cpp", '"platform/ui/Toast.h"', True),
    ("ui includes a lower ui folder", "src/shell/ui/A.cpp", '"session/ui/B.h"', True),
    ("ui includes a lower core folder", "src/shell/ui/A.cpp", '"reports/B.h"', True),
    ("ui includes a higher core folder", "src/session/ui/A.cpp", '"shell/B.h"', False),
    ("ui includes a higher ui folder", "src/session/ui/A.cpp", '"shell/ui/B.h"', False),
    ("include of a folder not in the order", "src/session/A.cpp", '"widgets/B.h"', False),
    ("file in a folder not in the order", "src/widgets/A.cpp", '"platform/B.h"', False),
    ("the app includes every folder", "src/app/main.cpp", '"shell/ui/B.h"', True),
    ("the tool includes core folders", "cli/Commands.cpp", '"reports/B.h"', True),
    ("the tool includes no ui folder", "cli/Commands.cpp", '"session/ui/B.h"', False),
    ("a file beside it needs no folder", "cli/Commands.cpp", '"CommandLine.h"', True),
    ("a folderless include of nothing beside", "src/session/A.cpp", '"Missing.h"', False),
]


class CheckLayersTest(unittest.TestCase):
    def run_checker(self, root):
        return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True,
                              text=True, check=False)

    def test_each_include_edge(self):
        for rule, file, include, accepted in CASES:
            with self.subTest(rule), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                source = root / file
                source.parent.mkdir(parents=True)
                source.write_text(f"#pragma once\n#include {include}\n")
                (root / "cli").mkdir(exist_ok=True)
                (root / "cli" / "CommandLine.h").write_text("#pragma once\n")
                result = self.run_checker(root)
                if accepted:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    # The refusal names the file and the line of the include.
                    self.assertIn(f"{source}:2: ", result.stderr)

    def test_every_wrong_include_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "src" / "catalogue").mkdir(parents=True)
            (root / "src" / "catalogue" / "A.h").write_text(
                '#include "session/B.h"\n#include "platform/C.h"\n#include "reports/D.h"\n')
            result = self.run_checker(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("A.h:1: ", result.stderr)
            self.assertNotIn("A.h:2: ", result.stderr)
            self.assertIn("A.h:3: ", result.stderr)


if __name__ == "__main__":
    unittest.main()
