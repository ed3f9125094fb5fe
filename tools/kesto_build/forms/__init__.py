"""The form compiler: a form description (docs/forms.md) becomes an HII package list."""
