#!/usr/bin/env python3
"""Tests of generate_corvane_document_data.py: the naming rule, the table errors it names by file and
line, and code for every shape of type that compiles. CXX and CORVIX_SOURCE_DIR name the compiler and
the repository for the compile test."""
import os
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import generate_corvane_document_data as generator  # noqa: E402

TYPES = """\
Base        root    root    base
Object      root    Base    -
Folder      Object  Object  folder
Credential  Base    Base    credential
"""
KEYS = """\
Base        Name          name          String
Object      CredentialId  credentialId  UUID
Folder      IsExpanded    isExpanded    Bool
Base        IsConnected   isConnected   Bool    reflection
"""


def run(types, keys, out, parts=2):
    return subprocess.run([sys.executable, os.path.join(HERE, "generate_corvane_document_data.py"),
                           "--types", types, "--keys", keys, "--out", out, "--parts", str(parts)],
                          capture_output=True, text=True)


class Tables:
    def __init__(self, folder, types=TYPES, keys=KEYS):
        self.types = os.path.join(folder, "types.txt")
        self.keys = os.path.join(folder, "keys.txt")
        self.out = os.path.join(folder, "out")
        for path, text in ((self.types, types), (self.keys, keys)):
            with open(path, "w", encoding="utf-8") as table:
                table.write(text)


class NamingRuleTests(unittest.TestCase):
    def test_names_from_keys(self):
        cases = {
            "iTermTriggers": "iTermTriggers", "Name": "name", "PositionNr": "positionNr", "URI": "uri",
            "ID": "id", "VT100LineDrawingUTF8": "vt100LineDrawingUTF8", "OSName": "osName",
            "CommandLineOSX": "commandLineOSX", "RDSGatewayID": "rdsGatewayID", "ExternalID": "externalID",
            "URL": "url", "MfaTemplate": "mfaTemplate", "X": "x", "TCPACKTimeout": "tcpackTimeout",
        }
        for key, name in cases.items():
            with self.subTest(key=key):
                self.assertEqual(generator.property_name(key), name)


class TableErrorTests(unittest.TestCase):
    # (table edited, text appended to it, line of the fault, what the message says)
    CASES = [
        ("keys", "Credential  URL  URL  String\n", 5, "naming rule gives url"),
        ("keys", "Credential  URL  url  String  exception\n", 5, "follows the naming rule"),
        ("keys", "Credential  UserName  userName  Text\n", 5, "unknown value kind 'Text'"),
        ("keys", "Folder  IsExpanded  isExpanded  Int32\n", 5, "key IsExpanded is declared twice in Folder"),
        ("keys", "Gateway  Host  host  String\n", 5, "type Gateway is not declared"),
        ("keys", "Folder  Name  name  String\n", 5, "Folder accessor member name clashes with Base"),
        ("keys", "Folder  Credential-Id  credentialId  UUID\n", 5, "is not letters and digits"),
        ("keys", "Folder  Dynamic\n", 5, "four columns"),
        ("keys", "Folder  Dynamic  dynamic  Bool  secret\n", 5, "may end in 'exception' or 'reflection'"),
        ("keys", "Object  DataContainer  dataContainer  String\n", 5, "clashes with the root accessor"),
        ("keys", "Base  IsConnected  isConnected  String  reflection\n", 5,
         "key IsConnected is declared twice in Base's reflection values"),
        ("keys", "Base  Secret  secret  —  reflection\n", 5, "the reflection value Secret needs a value kind"),
        ("keys", "Base  ObjectType  objecttype  String  reflection\n", 5, "naming rule gives objectType"),
        # A descendant's getter would hide the reflection value of its base.
        ("keys", "Folder  IsConnected  isConnected  Bool\n", 5, "Folder accessor member isConnected clashes with Base"),
        ("keys", "Folder  UnsafeReflectionDataKeys  UnsafeReflectionDataKeys  String  exception\n", 5,
         "clashes with the class of the reflection keys"),
        ("types", "Gateway  Remote  Base  -\n", 5, "key base Remote of Gateway is not declared"),
        ("types", "Folder.Trash.Bin  Folder  Folder  -\n", 5, "nested in Folder.Trash"),
        ("types", "Folder  Object  Object  folder\n", 5, "type Folder is declared twice"),
        ("types", "Task  Base  Base  Command-Task\n", 5, "is not a data type name"),
        ("types", "Folder.Document  Folder  Folder  folder\n", 5, "data type folder of Folder.Document is Folder's"),
    ]

    def test_a_faulty_row_fails_naming_file_and_line(self):
        for table, row, line, message in self.CASES:
            with self.subTest(row=row.strip()), tempfile.TemporaryDirectory() as folder:
                tables = Tables(folder, TYPES + row if table == "types" else TYPES,
                                KEYS + row if table == "keys" else KEYS)
                result = run(tables.types, tables.keys, tables.out)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"{getattr(tables, table)}:{line}: ", result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(tables.out))

    def test_two_properties_of_one_name_in_a_type_fail(self):
        with tempfile.TemporaryDirectory() as folder:
            tables = Tables(folder, keys=KEYS + "Folder  Isexpanded  isExpanded  Bool  exception\n")
            result = run(tables.types, tables.keys, tables.out)
            self.assertIn(f"{tables.keys}:5: property isExpanded is declared twice in Folder", result.stderr)

    def test_an_edited_row_rewrites_only_what_changes(self):
        with tempfile.TemporaryDirectory() as folder:
            tables = Tables(folder)
            self.assertEqual(run(tables.types, tables.keys, tables.out).returncode, 0)
            before = {name: os.stat(os.path.join(tables.out, name)).st_mtime_ns for name in os.listdir(tables.out)}
            self.assertEqual(run(tables.types, tables.keys, tables.out).returncode, 0)
            again = {name: os.stat(os.path.join(tables.out, name)).st_mtime_ns for name in os.listdir(tables.out)}
            self.assertEqual(before, again)

            Tables(folder, keys=KEYS.replace("IsExpanded    isExpanded", "IsCollapsed   isCollapsed"))
            self.assertEqual(run(tables.types, tables.keys, tables.out).returncode, 0)
            with open(os.path.join(tables.out, "VXCorvaneDocumentDataGenerated.h"), encoding="utf-8") as header:
                text = header.read()
            self.assertIn('isCollapsed = "IsCollapsed"', text)
            self.assertIn("ns::Result<void> setIsCollapsed(bool value) const;", text)
            self.assertNotIn("IsExpanded", text)


@unittest.skipUnless(os.environ.get("CXX") and os.environ.get("CORVIX_SOURCE_DIR"), "needs CXX and CORVIX_SOURCE_DIR")
class ShapesCompileTests(unittest.TestCase):
    def test_every_shape_of_type_compiles_as_declared(self):
        testdata = os.path.join(HERE, "testdata")
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "CorvixNativeUI", "Schema")
            result = run(os.path.join(testdata, "ShapesTypes.txt"), os.path.join(testdata, "ShapesKeys.txt"), out)
            self.assertEqual(result.returncode, 0, result.stderr)
            sources = [os.path.join(testdata, "ShapesProbe.cpp")] + sorted(
                os.path.join(out, name) for name in os.listdir(out) if name.endswith(".cpp"))
            self.assertEqual(len(sources), 4)
            command = [os.environ["CXX"], "-std=c++23", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Wshadow",
                       "-Werror", "-I", folder, "-I", os.environ["CORVIX_SOURCE_DIR"]]
            with ThreadPoolExecutor() as pool:
                results = list(pool.map(lambda source: subprocess.run(command + [source], capture_output=True,
                                                                      text=True), sources))
            for source, compiled in zip(sources, results):
                self.assertEqual(compiled.returncode, 0, f"{source}:\n{compiled.stderr}")


if __name__ == "__main__":
    unittest.main()
