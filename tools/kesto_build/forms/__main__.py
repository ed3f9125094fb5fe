"""Compiles NAME.form into NAME.hii (a package list), NAME.h and NAME_package.h."""

import argparse
from pathlib import Path

from ..sources import run_tool, write_if_changed
from .encoder import encode_package_list
from .form_set import FormSet
from .headers import names_header, package_header


def main():
    parser = argparse.ArgumentParser(prog="kesto_build.forms", description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--packages", type=Path, required=True, help="the folder for NAME.hii")
    parser.add_argument("--headers", type=Path, required=True, help="the folder for the headers")
    arguments = parser.parse_args()
    name, origin = arguments.source.stem, arguments.source

    form_set = FormSet(arguments.source, root=Path.cwd())
    package_list = encode_package_list(form_set)
    package = arguments.packages / f"{name}.hii"
    write_if_changed(package, package_list)
    write_if_changed(arguments.headers / f"{name}.h", names_header(form_set, name, origin))
    write_if_changed(
        arguments.headers / f"{name}_package.h",
        package_header(form_set, name, origin, package_list),
    )
    inputs = " ".join(str(path.resolve()).replace(" ", r"\ ") for path in form_set.inputs)
    package.with_suffix(".d").write_text(str(package).replace(" ", r"\ ") + f": {inputs}\n")


run_tool(main)
