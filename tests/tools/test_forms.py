import textwrap

import pytest
from kesto_build import hii
from kesto_build.forms.encoder import encode_package_list
from kesto_build.forms.form_set import FormSet
from kesto_build.forms.headers import names_header
from kesto_build.sources import SourceError

GUID = "00112233-4455-6677-8899-AABBCCDDEEFF"
GUID_BYTES = "33221100 5544 7766 8899AABBCCDDEEFF"
LABEL = "5F15 35170B0FA0879341B266538C38AF48CE 00 EEEE"
RECORD = """
enum class Mode : uint16_t { A };
struct Inner {
  Mode mode;
};
struct Record {
  static constexpr int kOther = 1;
  uint8_t banks[2];  // A comment; with a semicolon.
  Inner in_use;
};
"""
# The statements under test begin on line 10. Strings 2 to 5 are "T", "", "P" and "H".
FRAME = f"""\
formset {GUID} "T"
  varstore S buffer size=64
  varstore R efi struct=record.h:Record
  varstore N namevalue
  const Five 5
  form Main "T"
    text "P" "H"
    numeric S[0] id=0x11
    label 0xEEEE
"""


@pytest.fixture
def compile_source(source_tree):
    def run(source, **files):
        root = source_tree({"t.form": source, "record.h": RECORD} | files)
        form_set = FormSet(root / "t.form", root)
        return form_set, encode_package_list(form_set)

    return run


@pytest.fixture
def opcodes(compile_source):
    """The bytes that some statements add to a form."""

    def run(statements):
        _, packages = compile_source(FRAME + textwrap.indent(statements, "    "))
        _, forms = next(hii.split_package_list(packages))
        return forms.partition(bytes.fromhex(LABEL))[2][:-4]

    return run


def test_form_set_and_stores(compile_source):
    _, packages = compile_source(FRAME)
    kind, forms = next(hii.split_package_list(packages))
    assert kind == hii.PackageType.FORMS
    assert forms[4:].startswith(
        bytes.fromhex(
            f"0EA7 {GUID_BYTES} 0200 0300 01 719903934585044BB45E32EB8326040E"
            f"2418 {GUID_BYTES} 0100 4000 5300"
            f"261C 0200 {GUID_BYTES} 07000000 0400 5200"
            f"2514 0300 {GUID_BYTES}"
            "0186 0100 0200  0308 0400 0300 0500"
        )
    )


@pytest.mark.parametrize(
    "source, expected",
    [
        (
            'oneof R.in_use.mode "P" "H" callback reset default=5 mfg=6\n  options 5="P" "H"',
            "0594 0400 0500 0100 0200 0200 14 11 0500 0600 0000"
            "0908 0400 11 01 0500  0908 0500 21 01 0600 2902",
        ),
        ("checkbox R.banks[1] readonly default=0 mfg=1", "060E 0300 0300 0100 0200 0100 01 02"),
        (
            "numeric S[8] signed min=-2 max=9 default=-1",
            "0791 0300 0300 0100 0100 0800 00 00 FE 09 01 5B06 0000 00 FF 5B06 2000 00 FF 2902",
        ),
        ("string N.P min=1 max=8", "1C10 0400 0400 0100 0300 0200 00 01 08 00"),
        ("password S[2] min=3 max=20", "0811 0300 0300 0100 0100 0200 00 0300 1400"),
        (
            "orderedlist S[2] max=2 unique\n  default 2,1",
            "238F 0300 0300 0100 0100 0200 00 02 01 5B07 0000 0B 0201 2902",
        ),
        (
            "date - clock\n  default 2026/1/31 store=1\n  refresh 3",
            "1A8E 0300 0300 0100 0000 FFFF 00 10 5B09 0100 06 EA07 01 1F 1D03 03 2902",
        ),
        (
            "oneof S[1] default=keep\n  options 1.5..2.0/0.5",
            "0591 0300 0300 0100 0100 0100 00 10 0F 14 00 0907 0600 00 00 0F 0907 0700 00 00 14"
            "5B85 0000 08 5A82 5802 2902 2902 2902",
        ),
        ("goto Main", "0F0F 0200 0300 0100 0000 FFFF 00 0100"),
        (f"goto 9 formset={GUID}", f"0F21 0300 0300 0100 0000 FFFF 00 0900 0000 {GUID_BYTES}"),
        ("suppressif S[0] == Five\n  modal", "0A82 1206 1100 0500 6102 2902"),
        ("grayoutif S[0] not in (1, 2)", "1982 148A 1100 0200 0100 0200 1702 2902 2902"),
        (
            'nosubmitif "P" this - 256 > S[0] or false',
            "1084 0400 5882 4304 0001 3B02 4004 1100 3102 4702 1602 2902 2902",
        ),
        (
            'rule Any find("P", "H", 0, 1) if Any else map(get(R.in_use.mode), {1: 2})',
            "1883 00 3F83 00 4E04 0400 4E04 0500 4203 00 4C03 01"
            "2B07 0200 0200 01 2282 4203 01 4203 02 2902 5002 2902 2902",
        ),
    ],
)
def test_statement_encoding(opcodes, source, expected):
    assert opcodes(source).hex(" ") == bytes.fromhex(expected).hex(" ")


def test_new_fields_are_laid_out_once_for_forms_defaults_and_code(compile_source):
    form_set, _ = compile_source(
        f"formset {GUID}\n  varstore S buffer\n  form F\n    include x.page STORE=S",
        **{"x.page": 'checkbox $STORE.on default=1 mfg=0\nstring S.name max=2 default="A"'},
    )
    store = form_set.stores["S"]
    assert store.image(store.standard_defaults) == b"\1\0A\0\0\0"
    assert store.image(store.manufacturing_defaults) == b"\0\0A\0\0\0"
    header = names_header(form_set, "t", "t.form")
    assert "uint8_t on;\n  uint8_t reserved1[1];\n  char16_t name[2];" in header
    assert "SName = 2," in header


def test_declared_fields_fix_the_layout(compile_source):
    source = f"""\
formset {GUID}
  varstore S efi
    field table u8 count=2
    field late u16
    preset table 7 9
  form F
    numeric S.late default=0x102
"""
    store = compile_source(source)[0].stores["S"]
    assert store.image(store.standard_defaults) == bytes([7, 9, 2, 1])
    with pytest.raises(SourceError, match="t.form:8: .*no field other"):
        compile_source(source + "    numeric S.other")


def test_pins_names_and_translations(compile_source):
    form_set, packages = compile_source(
        f'formset {GUID} "A"\n  translations . fr-FR\n  form F "B"\n'
        '    text "A"#2 "A"#Live "x"\n "y"',
        **{"fr-FR.po": 'msgid "A"\nmsgstr "Un"\n'},
    )
    texts = hii.read_strings(packages)
    assert texts["en-US"] == {1: "English", 2: "A", 3: "A", 4: "", 5: "B", 6: "A", 7: "x y"}
    assert [texts["fr-FR"][number] for number in (1, 2, 5)] == ["Français", "Un", "B"]
    assert form_set.strings.names == {"Live": 6}


@pytest.mark.parametrize(
    "source, line, message",
    [
        ("oneof R.missing", 10, "R has no field missing"),
        ("oneof R.banks[2]", 10, "only 2 elements"),
        ("numeric R.in_use.mode u32", 10, "takes 4 bytes"),
        ("numeric S[62] u32", 10, "past the end of S"),
        ("numeric S[1] max=256", 10, "does not fit"),
        ("numeric S[1] max=9 default=10", 10, "out of range"),
        ("numeric S[1] id=17", 10, "already used at .*t.form:8"),
        ("numeric S[1] calback", 10, "does not take 'calback'"),
        ("checkbox S[1] default=1\ncheckbox S[1] as=b default=0", 11, "another default"),
        ('oneof S[1] default=2\n  options "a" "b"', 10, "not one of the options"),
        ("goto Nowhere", 10, "no form Nowhere"),
        ("suppressif Typo == 1", 10, "'Typo' is no question"),
        ("suppressif 1 +", 10, "cannot read the expression"),
        ('text "a"#9\ntext "b"#9', 11, "another text"),
        ('text "open', 10, "cannot read"),
        ('option 1 "a"', 10, "cannot stand here"),
        ("suppressif true\n    modal\n  modal", 12, "indentation"),
        ("include t.form", 10, "includes itself"),
    ],
)
def test_a_mistake_is_reported_at_its_line(opcodes, source, line, message):
    with pytest.raises(SourceError, match=rf"t\.form:{line}: error: .*{message}"):
        opcodes(source)
