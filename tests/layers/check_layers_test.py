#!/usr/bin/env python3
"""The build's include check (cmake/check_layers.py) on small source trees of two layers."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake', 'check_layers.py')


class LayerCheck(unittest.TestCase):
    def run_on(self, files):
        """Writes files ({path under src: text}) and runs the check with layers low, high."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        root = os.path.join(folder, 'src')
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
                out.write(text)
        stamp = os.path.join(folder, 'checked')
        with open(stamp, 'w') as out:
            out.write('from an earlier run\n')
        done = subprocess.run([sys.executable, CHECKER, root, stamp, 'low', 'high'],
                              capture_output=True, text=True)
        return done.returncode, done.stderr.splitlines(), os.path.exists(stamp)

    def test_includes_of_the_own_and_lower_layers_pass(self):
        code, errors, stamped = self.run_on({
            'low/Low.h': '#pragma once\n#include <windows.h>\n#include "Missing.h"\n',
            'high/High.h': '#include "low/Low.h"\n#include "high/Other.h"\n#include "../low/Low.h"\n',
            'high/Other.h': '#include <low/Low.h>\n',
        })
        self.assertEqual((code, errors, stamped), (0, [], True))

    def test_an_include_of_a_higher_layer_fails_with_file_and_line(self):
        code, errors, stamped = self.run_on({
            'low/Low.h': '#pragma once\n',
            'low/Up.cpp': '#include "low/Low.h"\n\n  #  include "high/High.h"\n#include "../high/High.h"\n',
            'high/High.h': '#include "low/Low.h"\n',
            'Loose.h': '\n',
        })
        self.assertEqual(code, 1)
        self.assertFalse(stamped, 'a failed check leaves no stamp behind')
        self.assertEqual(sorted(line.split(' error: ')[0] for line in errors),
                         ['src/Loose.h:1:', 'src/low/Up.cpp:3:', 'src/low/Up.cpp:4:'])
        self.assertIn('low includes "high/High.h" of the higher layer high', '\n'.join(errors))


if __name__ == '__main__':
    unittest.main()
